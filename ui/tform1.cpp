// SPDX-License-Identifier: MIT
#include "baroalt/ui/tform1.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QProxyStyle>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOption>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "baroalt/core/exceptions.h"
#include "baroalt/ui/accessible.h"
#include "baroalt/ui/application.h"
#include "ui_tform1.h"

TForm1* Form1 = nullptr;

namespace {

const QColor kYellow(0xFF, 0xFF, 0x00);

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Draws the focus of the controls it styles whether the focus came by
// keyboard or not (the base style shows it only after a Tab), as a ring round
// the button that stands out from the face around it on any theme: the
// theme's highlight where it is plainly different from the face, else the
// button's text colour.
class FocusShownStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
      QStyleOptionButton shown = *qstyleoption_cast<const QStyleOptionButton*>(option);
      shown.state |= State_KeyboardFocusChange;
      QProxyStyle::drawControl(element, &shown, painter, widget);
      const QColor face = option->palette.color(QPalette::Button);
      const QColor highlight = option->palette.color(QPalette::Highlight);
      const QColor ring = Contrast(highlight, face) >= 4.5 ? highlight : option->palette.color(QPalette::ButtonText);
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing, false);
      painter->setPen(QPen(ring, kRingWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option->rect).adjusted(kRingWidth / 2.0, kRingWidth / 2.0, -kRingWidth / 2.0,
                                                      -kRingWidth / 2.0));
      painter->restore();
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  static constexpr int kRingWidth = 2;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TForm1>()) {
  ui_->setupUi(this);
  setFont(DesignFont());
  // Labels take the width of their text, as the layout's labels did.
  for (QLabel* label : findChildren<QLabel*>()) label->resize(label->sizeHint());
  ArrangeRadioGroup();

  // An ordinary application window with a fixed dialog frame: a close box, no
  // minimise or maximise box. A parentless Qt::Dialog would be mapped as a
  // dialog transient for a hidden leader window.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(294, 205);
  radioGroup_ = new QButtonGroup(this);
  radioGroup_->addButton(ui_->RadioGroup1Item0, 0);
  radioGroup_->addButton(ui_->RadioGroup1Item1, 1);
  PaintFace();
  setAutoFillBackground(true);

  auto* focusStyle = new FocusShownStyle();
  focusStyle->setParent(this);
  ui_->Button1->setStyle(focusStyle);

  announcer_ = new Announcer(this);
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4}) field->installEventFilter(this);

  FormCreate();  // a failure here reaches the entry, as any start-up error
  NameForScreenReaders();
  DescribeForScreenReaders();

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
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit3}) {
    const bool output = field == OutputEdit();
    field->setReadOnly(output);
    SetEditColor(field, output);
  }
  DescribeForScreenReaders();
}

void TForm1::CheckBox1Click() { ui_->Edit4->setEnabled(ui_->CheckBox1->isChecked()); }

void TForm1::CheckBox2Click() { ui_->Edit2->setEnabled(ui_->CheckBox2->isChecked()); }

void TForm1::Button1Click() {
  const baroalt::PowerReport report = [](const std::string& text) { Application->ShowPowerError(text); };
  const baroalt::Outcome<double> result =
      baroalt::Calculator(*this, state_, Application->DecimalSeparator(), report).Compute();
  // A fault ends the handler as its exception, which the error display shows.
  if (!result) baroalt::Raise(result.fault());
  AnnounceResult();
}

namespace {
// The edit fields as a screen reader names them, with their units.
struct FieldWords {
  const char* name;
  const char* unit;
};
constexpr FieldWords kFieldWords[] = {{"海抜", "m"}, {"気温", "℃"}, {"気圧", "hPa"}, {"海面での気圧", "hPa"}};
constexpr baroalt::Field kFields[] = {baroalt::Field::Altitude, baroalt::Field::Temperature, baroalt::Field::Pressure,
                                      baroalt::Field::SeaLevelPressure};
}  // namespace

// Screen readers speak a text change only of the focused field, so the result
// is told as a notification of its own, the same result again too.
void TForm1::AnnounceResult() {
  for (const baroalt::Field field : kFields) {
    QLineEdit* edit = EditControl(field);
    if (edit != OutputEdit()) continue;
    const FieldWords& words = kFieldWords[static_cast<int>(field)];
    announcer_->Announce(QString::fromUtf8(words.name) + QLatin1Char(' ') + edit->text() + QLatin1Char(' ') +
                         QString::fromUtf8(words.unit));
  }
}

// Each field is named by the caption beside it; the labels that stand beside
// their fields point to them.
void TForm1::NameForScreenReaders() {
  ui_->Label1->setBuddy(ui_->Edit1);
  ui_->Label5->setBuddy(ui_->Edit3);
  for (const baroalt::Field field : kFields) {
    EditControl(field)->setAccessibleName(QString::fromUtf8(kFieldWords[static_cast<int>(field)].name));
  }
}

// Each field is described by its unit; the output field, which changes with
// the mode, also says that it holds the result.
void TForm1::DescribeForScreenReaders() {
  for (const baroalt::Field field : kFields) {
    QLineEdit* edit = EditControl(field);
    QString description = QString::fromUtf8(kFieldWords[static_cast<int>(field)].unit);
    if (edit == OutputEdit()) description += QStringLiteral("、計算結果");
    edit->setAccessibleDescription(description);
  }
}

QLineEdit* TForm1::OutputEdit() const { return EditControl(baroalt::FieldsOf(Converting()).output); }

QLineEdit* TForm1::EditControl(baroalt::Field field) const {
  switch (field) {
    case baroalt::Field::Altitude:
      return ui_->Edit1;
    case baroalt::Field::Temperature:
      return ui_->Edit2;
    case baroalt::Field::Pressure:
      return ui_->Edit3;
    case baroalt::Field::SeaLevelPressure:
      break;
  }
  return ui_->Edit4;
}

std::string TForm1::Text(baroalt::Field field) const { return EditControl(field)->text().toStdString(); }

void TForm1::SetText(baroalt::Field field, const std::string& text) {
  EditControl(field)->setText(QString::fromStdString(text));
}

bool TForm1::TemperatureGiven() const { return ui_->CheckBox2->isChecked(); }

bool TForm1::SeaLevelPressureGiven() const { return ui_->CheckBox1->isChecked(); }

// RadioGroup1's first item converts to pressure, any other to altitude.
baroalt::Direction TForm1::Converting() const {
  return ItemIndex() == 0 ? baroalt::Direction::ToPressure : baroalt::Direction::ToAltitude;
}

int TForm1::ItemIndex() const { return radioGroup_->checkedId(); }

void TForm1::SetEditColor(QLineEdit* edit, bool output) {
  // Only the roles set here are fixed; the rest follow the desktop's theme.
  // The output field is yellow whatever the theme, so its text is always dark.
  QPalette colors;
  if (output) {
    colors.setColor(QPalette::Base, kYellow);
    colors.setColor(QPalette::Text, Qt::black);
  } else {
    // Disabled, a field takes the window's face and a dimmed text, as on the
    // light theme: some dark themes give disabled fields the enabled colours.
    const QPalette theme = QGuiApplication::palette();
    const QColor face = theme.color(QPalette::Button);
    const QColor text = theme.color(QPalette::Active, QPalette::Text);
    colors.setColor(QPalette::Disabled, QPalette::Base, face);
    colors.setColor(QPalette::Disabled, QPalette::Text,
                    QColor::fromRgbF((text.redF() + face.redF()) / 2, (text.greenF() + face.greenF()) / 2,
                                     (text.blueF() + face.blueF()) / 2));
  }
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

// Shift+F10 opens a field's menu, as the Menu key does, where the caret is.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
      const QPoint caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft();
      QContextMenuEvent menu(QContextMenuEvent::Keyboard, caret, field->mapToGlobal(caret));
      QCoreApplication::sendEvent(field, &menu);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    centring_ = true;
    CentreOnScreen();
  }
}

bool TForm1::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      if (centring_) CentreOnScreen();
      break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
      // Only when the theme changed: setting the face sends a PaletteChange too.
      if (palette().color(QPalette::Window) != QGuiApplication::palette().color(QPalette::Button)) PaintFace();
      break;
    default:
      break;
  }
  return handled;
}

// The window's face is the theme's button colour, whichever theme; the rest of
// its palette follows the theme. The fields' colours derive from it too.
void TForm1::PaintFace() {
  QPalette face;
  face.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::Button));
  setPalette(face);
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4}) SetEditColor(field, field == OutputEdit());
}

void TForm1::CentreOnScreen() {
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  const QSize outer = size().grownBy(frame);
  const QRect desktop = screen()->geometry();
  const QPoint topLeft(desktop.x() + (desktop.width() - outer.width()) / 2,
                       desktop.y() + (desktop.height() - outer.height()) / 2);
  if (frameGeometry().topLeft() != topLeft) move(topLeft);
  // Framed: the place is final, and the user may move the window from here.
  if (!frame.isNull()) centring_ = false;
}

