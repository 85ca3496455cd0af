// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "baroalt/core/calculator.h"
#include "baroalt/core/fields.h"

class Announcer;
class QButtonGroup;
class QLineEdit;
class QKeyEvent;
class QShowEvent;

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
  std::string Text(baroalt::Field field) const override;
  void SetText(baroalt::Field field, const std::string& text) override;
  bool TemperatureGiven() const override;
  bool SeaLevelPressureGiven() const override;
  baroalt::Direction Converting() const override;
  // RadioGroup1's item index, the mode.
  int ItemIndex() const;

  const baroalt::CalculationState& State() const { return state_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Runs one of the handlers above.
  void Handle(void (TForm1::*handler)());
  // The control that holds each field: the one place the window's controls
  // meet the calculator's names.
  QLineEdit* EditControl(baroalt::Field field) const;
  QLineEdit* OutputEdit() const;
  void ArrangeRadioGroup();
  void NameForScreenReaders();
  void DescribeForScreenReaders();
  void AnnounceResult();
  void AnnounceAvailability(const QLineEdit* field);
  void ShowFieldMenu(QLineEdit* field, const QPoint& at);
  void PaintFace();
  void SetEditColor(QLineEdit* edit, bool output);
  // Centres the window, frame included, on its screen.
  void CentreOnScreen();

  std::unique_ptr<Ui::TForm1> ui_;
  QButtonGroup* radioGroup_ = nullptr;
  Announcer* announcer_ = nullptr;
  baroalt::CalculationState state_;
  // Until the window manager has framed the window and the frame sits centred,
  // each move may still be its framing: centre again then. A few moves at most
  // once the frame is known, should a window manager place it elsewhere.
  int centringMovesLeft_ = 0;
};

// Where a window's frame goes to be centred on a screen: the window's size,
// the frame's margins as last read, the screen's geometry.
QPoint CentredFrameTopLeft(QSize size, QMargins frame, QRect screen);
// The frame's margins as read, or none: read while the window manager is still
// building its frame, they can come out negative.
QMargins WholeFrame(QMargins read);

// The main form, as the application created it.
extern TForm1* Form1;
