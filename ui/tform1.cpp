// SPDX-License-Identifier: MIT
#include "baroalt/ui/tform1.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>

#include "baroalt/ui/application.h"
#include "ui_tform1.h"

TForm1* Form1 = nullptr;

namespace {

// The layout was designed for "ＭＳ Ｐゴシック" at 12 pixels; IPA P Gothic has the
// same metrics. Without the explicit fallbacks fontconfig would pick a font of
// other widths (or the fixed-pitch IPAGothic) and the captions would not fit.
QFont DesignFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

const QColor kYellow(0xFF, 0xFF, 0x00);

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm1>()) {
  ui_->setupUi(this);
  setFont(DesignFont());
  // Labels take the width of their text, as the layout's labels did.
  for (QLabel* label : findChildren<QLabel*>()) label->resize(label->sizeHint());
  ArrangeRadioGroup();

  // A fixed dialog frame: a close box, no minimise or maximise box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(294, 205);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);

  radioGroup_ = new QButtonGroup(this);
  radioGroup_->addButton(ui_->RadioGroup1Item0, 0);
  radioGroup_->addButton(ui_->RadioGroup1Item1, 1);

  FormCreate();  // a failure here reaches the entry, as any start-up error

  connect(radioGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Guard([this] { RadioGroup1Click(); });
  });
  connect(ui_->CheckBox1, &QCheckBox::toggled, this, [this] { Guard([this] { CheckBox1Click(); }); });
  connect(ui_->CheckBox2, &QCheckBox::toggled, this, [this] { Guard([this] { CheckBox2Click(); }); });
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { Guard([this] { Button1Click(); }); });
}

TForm1::~TForm1() = default;

// The items share the group's inside below its caption in equal rows, one
// above the other, as a radio group lays them out.
void TForm1::ArrangeRadioGroup() {
  constexpr int left = 8;
  QGroupBox* group = ui_->RadioGroup1;
  group->ensurePolished();
  const QList<QRadioButton*> items = {ui_->RadioGroup1Item0, ui_->RadioGroup1Item1};
  const QRect inside = group->contentsRect();
  const int rowHeight = inside.height() / static_cast<int>(items.size());
  for (int i = 0; i < items.size(); ++i) {
    items[i]->setGeometry(left, inside.top() + i * rowHeight, group->width() - left - 2, rowHeight);
  }
}

void TForm1::FormCreate() {
  state_.StoreConstants();
  // The start-up numbers follow the user's decimal separator.
  const std::string initialPressure = baroalt::InitialPressureText(Application->DecimalSeparator());
  ui_->Edit3->setText(QString::fromStdString(initialPressure));
  ui_->Edit4->setText(QString::fromStdString(initialPressure));
  SetEditColor(ui_->Edit3, true);
}

void TForm1::RadioGroup1Click() {
  const bool altitudeToPressure = ItemIndex() == 0;
  ui_->Edit3->setReadOnly(altitudeToPressure);
  ui_->Edit1->setReadOnly(!altitudeToPressure);
  SetEditColor(ui_->Edit3, altitudeToPressure);
  SetEditColor(ui_->Edit1, !altitudeToPressure);
}

void TForm1::CheckBox1Click() { ui_->Edit4->setEnabled(ui_->CheckBox1->isChecked()); }

void TForm1::CheckBox2Click() { ui_->Edit2->setEnabled(ui_->CheckBox2->isChecked()); }

void TForm1::Button1Click() {
  const baroalt::PowerReport report = [](const std::string& text) { Application->ShowPowerError(text); };
  baroalt::Calculator(*this, state_, Application->DecimalSeparator(), report).Compute();
}

QLineEdit* TForm1::EditControl(baroalt::Edit edit) const {
  switch (edit) {
    case baroalt::Edit::Edit1:
      return ui_->Edit1;
    case baroalt::Edit::Edit2:
      return ui_->Edit2;
    case baroalt::Edit::Edit3:
      return ui_->Edit3;
    case baroalt::Edit::Edit4:
      break;
  }
  return ui_->Edit4;
}

std::string TForm1::Text(baroalt::Edit edit) const { return EditControl(edit)->text().toStdString(); }

void TForm1::SetText(baroalt::Edit edit, const std::string& text) {
  EditControl(edit)->setText(QString::fromStdString(text));
}

bool TForm1::Checked(baroalt::CheckBox box) const {
  return (box == baroalt::CheckBox::CheckBox1 ? ui_->CheckBox1 : ui_->CheckBox2)->isChecked();
}

int TForm1::ItemIndex() const { return radioGroup_->checkedId(); }

void TForm1::SetEditColor(QLineEdit* edit, bool output) {
  QPalette colors = edit->palette();
  colors.setColor(QPalette::Base, output ? kYellow : QGuiApplication::palette().color(QPalette::Base));
  edit->setPalette(colors);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // There is no cancel key: Escape must not reject and close the dialog.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}
