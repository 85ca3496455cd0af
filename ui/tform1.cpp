// SPDX-License-Identifier: MIT
#include "baroalt/ui/tform1.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "baroalt/core/exceptions.h"
#include "baroalt/ui/accessible.h"
#include "baroalt/ui/application.h"
#include "baroalt/ui/style.h"
#include "ui_tform1.h"

TForm1* Form1 = nullptr;

namespace {

const QColor kYellow(0xFF, 0xFF, 0x00);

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

  announcer_ = new Announcer(this);
  for (QLineEdit* field : {ui_->Edit1, ui_->Edit2, ui_->Edit3, ui_->Edit4}) {
    field->installEventFilter(this);
    // Only a field whose value it cannot show whole has a tip, holding the value.
    connect(field, &QLineEdit::textChanged, field,
            [field] { field->setToolTip(TextFits(field) ? QString() : field->text()); });
  }

  FormCreate();  // a failure here reaches the entry, as any start-up error
  NameForScreenReaders();
  DescribeForScreenReaders();

  connect(radioGroup_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Handle(&TForm1::RadioGroup1Click);
  });
  // Each box's handler is received by the field it enables: that is whom
  // screen readers hear the box control.
  connect(ui_->CheckBox1, &QCheckBox::toggled, ui_->Edit4, [this] { Handle(&TForm1::CheckBox1Click); });
  connect(ui_->CheckBox2, &QCheckBox::toggled, ui_->Edit2, [this] { Handle(&TForm1::CheckBox2Click); });
  SetController(ui_->Edit4, ui_->CheckBox1);
  SetController(ui_->Edit2, ui_->CheckBox2);
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { Handle(&TForm1::Button1Click); });
}

// Through the application's exception boundary; screen readers also hear the
// field an error is about, by the name they know it by.
void TForm1::Handle(void (TForm1::*handler)()) {
  Guard([this, handler] { (this->*handler)(); },
        [this](baroalt::Field field) { return EditControl(field)->accessibleName(); });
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
  // Their holder spans the group's width so that they sit where they would without it.
  ui_->RadioGroup1Items->setGeometry(0, inside.top(), group->width(), inside.height());
  const int rowHeight = inside.height() / static_cast<int>(items.size());
  for (int i = 0; i < items.size(); ++i) {
    items[i]->setGeometry(left, i * rowHeight, group->width() - left - 2, rowHeight);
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
  // After the mode's own state, which the reader says first: which field now holds the result.
  const QString text = QStringLiteral("計算結果は") + OutputEdit()->accessibleName();
  QMetaObject::invokeMethod(
      announcer_, [announcer = announcer_, text] { announcer->Announce(text); }, Qt::QueuedConnection);
}

void TForm1::CheckBox1Click() {
  ui_->Edit4->setEnabled(ui_->CheckBox1->isChecked());
  AnnounceAvailability(ui_->Edit4);
}

void TForm1::CheckBox2Click() {
  ui_->Edit2->setEnabled(ui_->CheckBox2->isChecked());
  AnnounceAvailability(ui_->Edit2);
}

// A screen reader says only the box's new state: the field it enables or
// disables is told by name, queued so that it comes after that state.
void TForm1::AnnounceAvailability(const QLineEdit* field) {
  const QString text =
      field->accessibleName() + (field->isEnabled() ? QStringLiteral(" 利用可能") : QStringLiteral(" 利用不可"));
  QMetaObject::invokeMethod(
      announcer_, [announcer = announcer_, text] { announcer->Announce(text); }, Qt::QueuedConnection);
}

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
  WriteField(EditControl(field), QString::fromStdString(text));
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
  const QPalette theme = QGuiApplication::palette();
  // The selected value legible in the active window and behind a box alike.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    const Selection selection =
        SelectionOn(output ? kYellow : theme.color(group, QPalette::Base), theme.color(group, QPalette::Highlight),
                    theme.color(group, QPalette::HighlightedText));
    colors.setColor(group, QPalette::Highlight, selection.background);
    colors.setColor(group, QPalette::HighlightedText, selection.text);
  }
  if (output) {
    colors.setColor(QPalette::Base, kYellow);
    colors.setColor(QPalette::Text, Qt::black);
  } else {
    // Disabled, a field takes the window's face and a dimmed text, still
    // legible (its glyphs' cores 4.5:1 or more), as on the light theme: some dark themes give disabled
    // fields the enabled colours.
    const QColor face = theme.color(QPalette::Button);
    colors.setColor(QPalette::Disabled, QPalette::Base, face);
    colors.setColor(QPalette::Disabled, QPalette::Text,
                    StandingOut(face, theme.color(QPalette::Active, QPalette::Text), 5.5));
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
  if (event->type() == QEvent::ContextMenu) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
      ShowFieldMenu(field, static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
  }
  if (event->type() == QEvent::FocusOut) {
    // Left for another control, a long value is shown from its start; not
    // when a box or the field's own menu takes the focus for a while, as
    // the field keeps its selection then.
    auto* field = qobject_cast<QLineEdit*>(watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (field && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !TextFits(field)) {
      field->setCursorPosition(0);
    }
  }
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

// The field's own menu, its items' shortcuts given as shortcuts rather than
// as the end of their text, which screen readers would read as one name
// ("元に戻す(U)<TAB>Ctrl+Z"); drawn the same.
void TForm1::ShowFieldMenu(QLineEdit* field, const QPoint& at) {
  QMenu* menu = field->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab < 0) continue;
    action->setText(text.left(tab));
    action->setShortcut(QKeySequence(text.mid(tab + 1), QKeySequence::NativeText));
  }
  menu->setAccessibleName(field->accessibleName());
  MarkFieldMenu(menu);
  menu->popup(at);
  // Readers do not hear a menu open, and do not know where it stands among
  // the windows: it is told, then it starts on its first item, as menus
  // opened from the keyboard do.
  announcer_->Announce(field->accessibleName() + QStringLiteral(" メニュー"));
  for (QAction* action : menu->actions()) {
    if (action->isEnabled() && !action->isSeparator()) {
      menu->setActiveAction(action);
      break;
    }
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) {
    centringMovesLeft_ = 3;
    CentreOnScreen();
  }
}

bool TForm1::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
      if (centringMovesLeft_ > 0) CentreOnScreen();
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

QPoint CentredFrameTopLeft(QSize size, QMargins frame, QRect screen) {
  const QSize outer = size.grownBy(frame);
  return {screen.x() + (screen.width() - outer.width()) / 2, screen.y() + (screen.height() - outer.height()) / 2};
}

QMargins WholeFrame(QMargins read) {
  const bool whole = read.left() >= 0 && read.top() >= 0 && read.right() >= 0 && read.bottom() >= 0;
  return whole ? read : QMargins();
}

void TForm1::CentreOnScreen() {
  const QMargins frame = WholeFrame(windowHandle() ? windowHandle()->frameMargins() : QMargins());
  // The client area is placed, not the frame: a frame's place goes through
  // margins Qt may be reading again just then, and then lands on the client.
  const QPoint at = CentredFrameTopLeft(size(), frame, screen()->geometry()) + QPoint(frame.left(), frame.top());
  if (geometry().topLeft() != at) {
    if (!frame.isNull()) --centringMovesLeft_;
    setGeometry(QRect(at, size()));
  } else if (!frame.isNull()) {
    // Framed and centred: the place is final, and the user may move the window from here.
    centringMovesLeft_ = 0;
  }
}
