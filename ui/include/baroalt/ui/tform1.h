// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <memory>

#include "baroalt/core/calculator.h"
#include "baroalt/core/fields.h"

class QButtonGroup;
class QLineEdit;
class QKeyEvent;

namespace Ui {
class TForm1;
}

// The calculator window: the stored layout, five handlers, and the fields the
// calculation reads and writes.
class TForm1 : public QDialog, public baroalt::CalculatorFields {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The handlers, each entered through the application's exception boundary.
  void FormCreate();
  void RadioGroup1Click();
  void CheckBox1Click();
  void CheckBox2Click();
  void Button1Click();

  // The fields and switches, for the calculation.
  std::string Text(baroalt::Edit edit) const override;
  void SetText(baroalt::Edit edit, const std::string& text) override;
  bool Checked(baroalt::CheckBox box) const override;
  int ItemIndex() const override;

  const baroalt::CalculationState& State() const { return state_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* EditControl(baroalt::Edit edit) const;
  void ArrangeRadioGroup();
  void SetEditColor(QLineEdit* edit, bool output);

  std::unique_ptr<Ui::TForm1> ui_;
  QButtonGroup* radioGroup_ = nullptr;
  baroalt::CalculationState state_;
};

// The main form, as the application created it.
extern TForm1* Form1;
