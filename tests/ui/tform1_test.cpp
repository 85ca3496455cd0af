// SPDX-License-Identifier: MIT
// The window as a user meets it, on the offscreen platform. Modal boxes are
// answered by a watcher that records them; a box nobody expected fails the test.
#include <QAccessible>
#include <QButtonGroup>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <QCheckBox>
#include <QDBusVariant>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "baroalt/core/version.h"
#include "baroalt/ui/accessible.h"

#include "baroalt/ui/application.h"
#include "baroalt/ui/desktop_contrast.h"
#include "baroalt/ui/tform1.h"

namespace {

struct Box {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  bool applicationModal;
  bool hasParent;
  bool proportionalFont;
  QString shown;          // the text as the box displays it
  QString copied;         // what Ctrl+C in the box put on the clipboard
  QStringList copyHeard;  // what screen readers were told on Ctrl+C
  bool withinScreen;
  bool dependent;   // transient for the window that was active
  bool scrolls;     // its text is longer than the view
  bool keysScroll;  // PageDown, Ctrl+End, PageUp and Ctrl+Home move through the text
  double okRing;    // the focused OK button's edge against the box's face (weakest side)
  QColor okRingColour;
  QString description;   // what a screen reader reads as the box's text
  bool closedOnRelease;  // the close key's press and a stray release left it open; its release closed it
  QString alertText;     // the box's own text as a screen reader reads it, if it has one
};

QLineEdit* Edit(const char* name) { return Form1->findChild<QLineEdit*>(name); }
QCheckBox* Check(const char* name) { return Form1->findChild<QCheckBox*>(name); }
QRadioButton* Radio(int index) {
  return Form1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1Item%1").arg(index));
}
QPushButton* Button1() { return Form1->findChild<QPushButton*>("Button1"); }

// A number text with the separator in use, written here with ".".
QString Num(const char* text) {
  return QString::fromUtf8(text).replace(
      QLatin1Char('.'), QString::fromUtf8(Application->DecimalSeparator().View().data(),
                                          static_cast<int>(Application->DecimalSeparator().View().size())));
}

QStringList Texts() {
  return {Edit("Edit1")->text(), Edit("Edit2")->text(), Edit("Edit3")->text(), Edit("Edit4")->text()};
}

// The colour of a field as the handlers set it (a disabled field is drawn greyed by the style).
QColor BaseOf(QWidget* widget) { return widget->palette().color(QPalette::Active, QPalette::Base); }

// A dark theme whose disabled colours are its enabled ones, as some have.
QPalette DarkPalette() {
  QPalette dark = QApplication::palette();
  dark.setColor(QPalette::Window, QColor(0x2d, 0x2d, 0x2d));
  dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  return dark;
}

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A widget as drawn, one image pixel per device-independent pixel.
QImage Shot(QWidget* widget) {
  QImage image = widget->grab().toImage();
  return image.devicePixelRatio() == 1.0 ? image : image.scaled(widget->size());
}

// How plainly the edge of `rect` in `image` stands out from `face`: along the
// middle row and column, from each side inwards, the strongest of the first
// three pixels; the weakest side counts.
double EdgeAgainst(const QImage& image, const QRect& rect, const QColor& face) {
  const QPoint mid = rect.center();
  const QPoint sides[4][2] = {{{rect.left(), mid.y()}, {1, 0}},
                              {{rect.right(), mid.y()}, {-1, 0}},
                              {{mid.x(), rect.top()}, {0, 1}},
                              {{mid.x(), rect.bottom()}, {0, -1}}};
  double weakest = 1e9;
  for (const auto& side : sides) {
    double strongest = 1.0;
    for (int step = 0; step < 3; ++step) {
      const QPoint at = side[0] + step * side[1];
      if (image.rect().contains(at)) strongest = std::max(strongest, Contrast(image.pixelColor(at), face));
    }
    weakest = std::min(weakest, strongest);
  }
  return weakest;
}

// A focus indicator on the line of `rect`: how many pixels of the control
// change by 3:1 or more when it takes the focus, against the length of that
// line; and the median change on the line itself.
struct FocusChange {
  int changed = 0;
  int perimeter = 0;
  double onTheLine = 1.0;
  QColor colour;  // the focused line's colour half way down its left side
};

FocusChange FocusChangeOf(const QImage& focused, const QImage& unfocused, const QRect& rect) {
  FocusChange change;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0) ++change.changed;
    }
  }
  QList<double> line;
  for (int x = rect.left(); x <= rect.right(); ++x) {
    for (int y : {rect.top(), rect.bottom()}) line << Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y));
  }
  for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
    for (int x : {rect.left(), rect.right()}) line << Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y));
  }
  std::sort(line.begin(), line.end());
  change.perimeter = static_cast<int>(line.size());
  change.onTheLine = line.isEmpty() ? 1.0 : line[line.size() / 2];
  change.colour = focused.pixelColor(rect.left(), rect.center().y());
  return change;
}

// The strongest contrast of any pixel inside a field's frame against its inside.
double TextAgainstInside(const QImage& image, QColor* inside) {
  const QRect within = image.rect().adjusted(3, 3, -3, -3);
  *inside = image.pixelColor(within.right() - 1, within.center().y());
  double strongest = 1.0;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      strongest = std::max(strongest, Contrast(image.pixelColor(x, y), *inside));
    }
  }
  return strongest;
}

// A field's selection as drawn: its text against its background, the
// strongest pixel (the glyphs' cores, as TextAgainstInside), and that
// background against the field's own. The selection is the commonest colour
// inside that is not the field's, filling a block as wide as the value.
struct SelectionShown {
  double text = 1.0;
  double fromField = 1.0;
  QString fault;  // why no selection was found, if none was
};

SelectionShown SelectionIn(const QImage& image, int valueWidth) {
  SelectionShown shown;
  const QRect within = image.rect().adjusted(3, 3, -3, -3);
  const QColor field = image.pixelColor(within.right() - 1, within.center().y());
  QHash<QRgb, int> counts;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      if (image.pixel(x, y) != field.rgb()) ++counts[image.pixel(x, y)];
    }
  }
  QRgb background = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) std::tie(background, most) = std::pair(it.key(), it.value());
  }
  QRect block;
  for (int y = within.top(); y <= within.bottom(); ++y) {
    for (int x = within.left(); x <= within.right(); ++x) {
      if (image.pixel(x, y) == background) block |= QRect(x, y, 1, 1);
    }
  }
  if (block.width() < valueWidth - 2 || 2 * most < block.width() * block.height()) {
    shown.fault = QStringLiteral("no selection drawn (%1 px of %2 in a %3 x %4 block)")
                      .arg(most)
                      .arg(QColor(background).name())
                      .arg(block.width())
                      .arg(block.height());
    return shown;
  }
  for (int y = block.top(); y <= block.bottom(); ++y) {
    for (int x = block.left(); x <= block.right(); ++x) {
      shown.text = std::max(shown.text, Contrast(image.pixelColor(x, y), QColor(background)));
    }
  }
  shown.fromField = Contrast(QColor(background), field);
  return shown;
}

// What a screen reader gets as an alert's own text (Orca 48 reads it when it
// skips the description).
QString AlertText(QWidget* box) {
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(box)->textInterface();
  return text ? text->text(0, text->characterCount()) : QString();
}

// The theme the window started with, as the test's command names it.
QString ThemeName() { return qEnvironmentVariable("BAROALT_THEME_NAME", QStringLiteral("light")); }

}  // namespace

class TForm1Test : public QObject {
  Q_OBJECT

 private:
  QList<Box> boxes_;
  QTimer watcher_;
  Qt::Key closeKey_ = Qt::Key_Return;
  int unfocusedTicks_ = 0;
  QString boxShot_;                   // where to save the next box's picture, if anywhere
  QWidget* shotBehindBox_ = nullptr;  // a control to picture while the next box shows
  QImage behindBox_;
  bool behindBoxInactive_ = false;

  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // Once it has the focus, where the user's keys go (a second at most). With
    // no window manager here, the box is made active as one would (Qt 6.8's
    // offscreen platform leaves it inactive, so nothing in it shows focus).
    if (!box->isActiveWindow()) box->activateWindow();
    if ((!box->focusWidget() || !box->isActiveWindow()) && ++unfocusedTicks_ < 200) return;
    unfocusedTicks_ = 0;
    // Keys go where the user's would: to the focused OK button first.
    QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
    auto* view = box->findChild<QTextEdit*>(QStringLiteral("baroalt_message"));
    QGuiApplication::clipboard()->clear();
    QStringList copyHeard;
    auto* notice = box->findChild<Announcer*>();
    const QMetaObject::Connection hearing =
        notice ? connect(notice, &Announcer::Announced, this, [&copyHeard](const QString& text) { copyHeard << text; })
               : QMetaObject::Connection();
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    disconnect(hearing);
    const QRect screen = box->screen()->availableGeometry();
    const bool scrolls = view && view->verticalScrollBar()->maximum() > 0;
    bool keysScroll = false;
    if (scrolls) {
      QScrollBar* bar = view->verticalScrollBar();
      QTest::keyClick(focus, Qt::Key_PageDown);
      const int paged = bar->value();
      QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
      const int end = bar->value();
      QTest::keyClick(focus, Qt::Key_PageUp);
      const int back = bar->value();
      QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
      keysScroll = paged > 0 && end == bar->maximum() && back < end && bar->value() == 0;
    }
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    const QColor boxFace = box->palette().color(QPalette::Window);
    const QImage okShot = Shot(ok);
    const double okRing = box->focusWidget() == ok ? EdgeAgainst(okShot, okShot.rect(), boxFace) : 0.0;
    const QColor okRingColour = okShot.pixelColor(0, okShot.height() / 2);
    if (!boxShot_.isEmpty()) Shot(box).save(std::exchange(boxShot_, {}));
    if (QWidget* behind = std::exchange(shotBehindBox_, nullptr)) {
      behindBox_ = Shot(behind);
      behindBoxInactive_ = !behind->isActiveWindow();
    }
    boxes_.append({box->windowTitle(), box->text(), box->icon(), box->windowModality() == Qt::ApplicationModal,
                   box->parentWidget() != nullptr, !QFontInfo(box->font()).fixedPitch(),
                   view && view->isVisible() ? view->toPlainText() : QString(), QGuiApplication::clipboard()->text(),
                   copyHeard, box->width() <= screen.width() && box->height() <= screen.height(),
                   box->windowHandle() && box->windowHandle()->transientParent() == Form1->windowHandle(), scrolls,
                   keysScroll, okRing, okRingColour, box->accessibleDescription(), false, AlertText(box)});
    // The release of a key pressed before the box opened (the Enter that
    // computed), then the close key pressed, held and released.
    QTest::keyRelease(focus, closeKey_);
    const bool openAfterStrayRelease = box->isVisible();
    QTest::keyPress(focus, closeKey_);
    QKeyEvent repeated(QEvent::KeyPress, closeKey_, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focus, &repeated);
    const bool openWhileHeld = box->isVisible();
    QTest::keyRelease(focus, closeKey_);
    boxes_.last().closedOnRelease = openAfterStrayRelease && openWhileHeld && !box->isVisible();
    if (box->isVisible()) {
      qWarning() << "the box stayed open after" << closeKey_;
      box->button(QMessageBox::Ok)->click();
    }
  }

  // The boxes answered since the last call; cleanup() fails on any not taken.
  QList<Box> TakeBoxes() { return std::exchange(boxes_, {}); }

  void Compute() { QTest::keyClick(Edit("Edit2"), Qt::Key_Return); }

 private slots:
  void initTestCase() {
    connect(&watcher_, &QTimer::timeout, this, &TForm1Test::Answer);
    watcher_.start(5);
  }

  void init() {
    Application->CreateForm(Form1);
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
  }

  void cleanup() {
    for (const Box& box : std::as_const(boxes_)) qWarning() << "unexpected box:" << box.title << box.text;
    QVERIFY2(boxes_.isEmpty(), "a message box appeared that the test did not expect");
  }

  void startUpState() {
    QCOMPARE(Form1->windowTitle(), QStringLiteral("高度・気圧計算"));
    QCOMPARE(Texts(), (QStringList{"0", "15", Num("1013.3"), Num("1013.3")}));
    QVERIFY(Radio(0)->isChecked());
    QCOMPARE(Form1->ItemIndex(), 0);
    QVERIFY(!Edit("Edit1")->isReadOnly());
    QVERIFY(Edit("Edit3")->isReadOnly());
    QCOMPARE(BaseOf(Edit("Edit3")), QColor(0xFF, 0xFF, 0x00));
    const QColor window = QGuiApplication::palette().color(QPalette::Base);
    for (const char* name : {"Edit1", "Edit2", "Edit4"}) QCOMPARE(BaseOf(Edit(name)), window);
    QCOMPARE(Form1->palette().color(QPalette::Window), QGuiApplication::palette().color(QPalette::Button));
    QVERIFY(Check("CheckBox2")->isChecked());
    QVERIFY(Edit("Edit2")->isEnabled());
    QVERIFY(!Check("CheckBox1")->isChecked());
    QVERIFY(!Edit("Edit4")->isEnabled());
    QVERIFY(Button1()->isDefault());
    QCOMPARE(Form1->State().Gravity, 9.80665);
    QCOMPARE(Form1->State().LapseRate, -0.0065);
    QCOMPARE(Form1->State().GasConstant, 287.04);
  }

  void fixedDialogFrame() {
    QCOMPARE(Form1->size(), QSize(294, 205));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    const Qt::WindowFlags flags = Form1->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!Form1->windowIcon().isNull());
    QCOMPARE(Form1->windowIcon().availableSizes().value(0), QSize(32, 32));
  }

  void controlsAtTheirPlaces() {
    const struct {
      const char* name;
      QRect geometry;
      const char* text;
    } controls[] = {
        {"RadioGroup1", {16, 8, 129, 57}, "計算モード"},
        {"Label1", {8, 72, 24, 12}, "海抜"},
        {"CheckBox2", {88, 72, 81, 17}, "気温を指定"},
        {"Label5", {176, 72, 24, 12}, "気圧"},
        {"Edit1", {24, 88, 41, 20}, nullptr},
        {"Label3", {72, 96, 9, 12}, "m"},
        {"Edit2", {112, 88, 41, 20}, nullptr},
        {"Label4", {160, 96, 12, 12}, "℃"},
        {"Edit3", {192, 88, 49, 20}, nullptr},
        {"Label6", {248, 96, 19, 12}, "hPa"},
        {"CheckBox1", {72, 128, 129, 17}, "海面での気圧を指定"},
        {"Edit4", {104, 144, 49, 20}, nullptr},
        {"Label8", {160, 152, 19, 12}, "hPa"},
        {"Button1", {200, 168, 65, 25}, "計算"},
    };
    for (const auto& c : controls) {
      auto* widget = Form1->findChild<QWidget*>(c.name);
      QVERIFY2(widget, c.name);
      QCOMPARE(widget->pos(), c.geometry.topLeft());
      if (qobject_cast<QLabel*>(widget)) {
        QCOMPARE(widget->size(), widget->sizeHint());  // a label is as wide as its text
      } else {
        QCOMPARE(widget->size(), c.geometry.size());
      }
      if (!c.text) continue;
      QString text = widget->property("text").toString();
      if (auto* group = qobject_cast<QGroupBox*>(widget)) text = group->title();
      QCOMPARE(text, QString::fromUtf8(c.text));
    }
    QCOMPARE(Radio(0)->text(), QStringLiteral("海抜から気圧"));
    QCOMPARE(Radio(1)->text(), QStringLiteral("気圧から海抜"));
    // The two items share the group's inside below its caption, one above the other.
    auto* group = Form1->findChild<QGroupBox*>("RadioGroup1");
    const QRect inside = group->contentsRect();
    const QRect first(Radio(0)->mapTo(group, QPoint()), Radio(0)->size());
    const QRect second(Radio(1)->mapTo(group, QPoint()), Radio(1)->size());
    QCOMPARE(first.x(), second.x());
    QCOMPARE(first.y(), inside.top());
    QCOMPARE(second.y() - first.y(), first.height());
    QVERIFY(second.bottom() <= inside.bottom());
    QVERIFY(second.right() < group->width());
  }

  void nothingClipped() {
    for (QWidget* widget : Form1->findChildren<QWidget*>()) {
      if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QGroupBox*>(widget)) continue;
      const QString name = widget->objectName();
      QVERIFY2(widget->geometry().right() < widget->parentWidget()->width(), qPrintable(name));
      int needed = widget->sizeHint().width();
      if (auto* button = qobject_cast<QPushButton*>(widget)) {
        needed = button->fontMetrics().horizontalAdvance(button->text()) +
                 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
      } else if (auto* box = qobject_cast<QAbstractButton*>(widget); box && !qobject_cast<QPushButton*>(widget)) {
        // What is drawn: the indicator, the gap and the caption (the size hint adds slack).
        const bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
        QStyle* style = widget->style();
        needed = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth) +
                 style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing) +
                 box->fontMetrics().horizontalAdvance(box->text());
      }
      QVERIFY2(needed <= widget->width(),
               qPrintable(name + QStringLiteral(" %1 > %2").arg(needed).arg(widget->width())));
    }
  }

  void fontIsAProportionalTwelvePixelGothic() {
    // Whatever the machine resolves it to, the captions are laid out for a
    // proportional 12-pixel font (nothingClipped checks that they fit).
    for (QWidget* widget : Form1->findChildren<QWidget*>()) {
      const QFontInfo info(widget->font());
      QVERIFY2(!info.fixedPitch(), qPrintable(widget->objectName() + QLatin1Char(' ') + info.family()));
      QCOMPARE(info.pixelSize(), 12);
    }
  }

  void tabOrder() {
    // What Tab visits; the radio group is one stop, its checked item.
    Check("CheckBox1")->setChecked(true);
    for (int mode : {0, 1}) {
      Radio(mode)->click();
      Radio(mode)->setFocus();
      QStringList order{QApplication::focusWidget()->objectName()};
      for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
      }
      const QString group = QStringLiteral("RadioGroup1Item%1").arg(mode);
      QCOMPARE(order,
               (QStringList{group, "Edit1", "CheckBox2", "Edit2", "Edit3", "CheckBox1", "Edit4", "Button1", group}));
    }
  }

  void enterComputesOnceFromAnyControl() {
    Check("CheckBox1")->setChecked(true);  // so that Edit4 can take the focus
    QSignalSpy clicks(Button1(), &QPushButton::clicked);
    const QList<QWidget*> controls = {Edit("Edit1"), Edit("Edit2"),      Edit("Edit3"),      Edit("Edit4"),
                                      Radio(0),      Check("CheckBox1"), Check("CheckBox2"), Button1()};
    for (QWidget* control : controls) {
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Edit("Edit3")->setText("stale");
        clicks.clear();
        control->setFocus();
        QTest::keyClick(control, key);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(Edit("Edit3")->text(), Num("1013.3"));
      }
    }
  }

  void modeSwitchRestoresStatesAndKeepsTexts() {
    Edit("Edit1")->setText("1000");
    Compute();
    const QStringList texts = Texts();
    QCOMPARE(texts[2], Num("901.1"));
    Radio(1)->click();
    QCOMPARE(Form1->ItemIndex(), 1);
    QCOMPARE(Texts(), texts);  // no computing, nothing cleared
    QVERIFY(Edit("Edit1")->isReadOnly());
    QVERIFY(!Edit("Edit3")->isReadOnly());
    QCOMPARE(BaseOf(Edit("Edit1")), QColor(Qt::yellow));
    QCOMPARE(BaseOf(Edit("Edit3")), QGuiApplication::palette().color(QPalette::Base));
    Compute();
    QCOMPARE(Edit("Edit1")->text(), "1000");  // the output of one mode is the input of the other
    Radio(0)->click();
    QVERIFY(!Edit("Edit1")->isReadOnly());
    QVERIFY(Edit("Edit3")->isReadOnly());
    QCOMPARE(BaseOf(Edit("Edit3")), QColor(Qt::yellow));
    QCOMPARE(BaseOf(Edit("Edit1")), QGuiApplication::palette().color(QPalette::Base));
    QCOMPARE(Texts(), texts);
  }

  void checkBoxesEnableTheirFields() {
    Check("CheckBox1")->click();
    QVERIFY(Edit("Edit4")->isEnabled());
    Check("CheckBox2")->click();
    QVERIFY(!Edit("Edit2")->isEnabled());
    QCOMPARE(Edit("Edit2")->text(), "15");  // the text stays, and is still read
    Edit("Edit4")->setText("1000");
    Edit("Edit1")->setText("1000");
    Compute();
    QCOMPARE(Edit("Edit3")->text(), Num("887.0"));
    Check("CheckBox1")->click();
    Check("CheckBox2")->click();
    QVERIFY(!Edit("Edit4")->isEnabled());
    QVERIFY(Edit("Edit2")->isEnabled());
  }

  void errorsShowTheirBoxAndChangeNothing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<QString>("about");  // the field screen readers hear it is about
    QTest::newRow("conversion") << 0 << "Edit1"
                                << "abc"
                                << "'abc' は浮動小数点数ではありません." << false << "海抜";
    QTest::newRow("markup stays text") << 0 << "Edit1"
                                       << "<b>1</b>"
                                       << "'<b>1</b>' は浮動小数点数ではありません." << false << "海抜";
    QTest::newRow("disabled field still read") << 0 << "Edit2"
                                               << ""
                                               << "'' は浮動小数点数ではありません." << false << "気温";
    QTest::newRow("overflow") << 0 << "Edit1"
                              << "1e400"
                              << "浮動小数点数のオーバーフロー." << false << "海抜";
    QTest::newRow("invalid operation") << 0 << "Edit2"
                                       << "-273.15"
                                       << "不正な浮動小数点数演算命令." << false << "";
    QTest::newRow("out of range") << 1 << "Edit3"
                                  << "5000"
                                  << "'5000' hPa に対応する海抜は -10000 m から 10000 m の範囲外です." << false
                                  << "気圧";
    // No space to wrap at: shown whole all the same, and never beyond the screen;
    // past two thirds of the screen the keys scroll it.
    const QString word = QString(300, QLatin1Char('x'));
    QTest::newRow("long entry") << 0 << "Edit1" << word << "'" + word + "' は浮動小数点数ではありません." << false
                                << "海抜";
    const QString huge = QString(20000, QLatin1Char('y'));
    QTest::newRow("huge entry") << 0 << "Edit1" << huge << "'" + huge + "' は浮動小数点数ではありません." << true
                                << "海抜";
  }

  void errorsShowTheirBoxAndChangeNothing() {
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, scrolls);
    QFETCH(QString, about);
    Radio(mode)->click();
    Edit(field.toUtf8().constData())->setText(Num(text.toUtf8().constData()));
    Edit("Edit2")->setFocus();
    const QStringList before = Texts();
    Compute();
    const QList<Box> boxes = TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, message);
    QCOMPARE(boxes[0].title, Application->Title());
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(boxes[0].applicationModal);
    QVERIFY(!boxes[0].hasParent);
    QVERIFY(boxes[0].proportionalFont);  // the window's font, not a fixed-pitch fallback
    QCOMPARE(boxes[0].shown, message);
    QCOMPARE(boxes[0].description, about.isEmpty() ? message : message + " " + about + "の欄");
    QCOMPARE(boxes[0].alertText, boxes[0].description);
    QCOMPARE(boxes[0].copied, message);
    QCOMPARE(boxes[0].copyHeard, QStringList{QStringLiteral("コピーしました")});
    QVERIFY(boxes[0].withinScreen);
    QVERIFY(boxes[0].dependent);
    QCOMPARE(boxes[0].scrolls, scrolls);
    QCOMPARE(boxes[0].keysScroll, scrolls);
    QVERIFY(boxes[0].closedOnRelease);
    QCOMPARE(Texts(), before);
    QCOMPARE(Form1->ItemIndex(), mode);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit("Edit2")));
    // Still usable.
    Radio(0)->click();
    Edit("Edit1")->setText("0");
    Edit("Edit2")->setText("15");
    Compute();
    QCOMPARE(Edit("Edit3")->text(), Num("1013.3"));
  }

  void powerBoxThenTheResult() {
    Check("CheckBox2")->click();
    Edit("Edit1")->setText("50000");
    Compute();
    const QList<Box> boxes = TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("pow: DOMAIN error"));
    QCOMPARE(boxes[0].title, Application->ExeName());
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!boxes[0].hasParent);
    QVERIFY(boxes[0].dependent);
    QVERIFY(boxes[0].closedOnRelease);
    QCOMPARE(Edit("Edit3")->text(), QStringLiteral("NAN"));
  }

  void escapeClosesABox() {
    closeKey_ = Qt::Key_Escape;
    Edit("Edit1")->setText("abc");
    Compute();
    closeKey_ = Qt::Key_Return;
    const QList<Box> boxes = TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].closedOnRelease);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Form1));
  }

  void otherExceptionsShowAnEmptyBoxAndAbortsNone() {
    Guard([] { throw std::runtime_error("not ours"); });
    QList<Box> boxes = TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString());
    Guard([] { throw baroalt::EAbort(); });
    QVERIFY(TakeBoxes().isEmpty());
  }

  void escapeLeavesTheWindowOpen() {
    QSignalSpy rejected(Form1, &QDialog::rejected);
    for (QWidget* control : QList<QWidget*>{Edit("Edit1"), Button1(), Radio(0)}) {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape);
    }
    QVERIFY(Form1->isVisible());
    QCOMPARE(rejected.count(), 0);
  }

  void anOrdinaryApplicationWindowCentredOnTheScreen() {
    // Not a dialog mapped transient for a hidden leader: the application's own window.
    QCOMPARE(Form1->windowType(), Qt::Window);
    QVERIFY(Form1->windowHandle());
    QCOMPARE(Form1->windowHandle()->transientParent(), static_cast<QWindow*>(nullptr));
    const QRect screen = Form1->screen()->geometry();
    const QPoint offset = Form1->frameGeometry().center() - screen.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
  }

  // The window manager's frame, read as it is being built: the window is
  // centred by the frame once it is whole, as if unframed until then.
  void theFrameCentresOnceWhole_data() {
    QTest::addColumn<QMargins>("read");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("frameTopLeft");
    const QRect screen(0, 0, 1280, 800);
    QTest::newRow("not framed yet") << QMargins() << screen << QPoint(493, 297);
    QTest::newRow("a title bar and thin edges") << QMargins(1, 20, 1, 1) << screen << QPoint(492, 287);
    // Read from a frame window not yet sized (seen under load): taken for
    // the frame, it centred the window 146 px right and 102 px down.
    QTest::newRow("half-built, negative") << QMargins(0, 0, -293, -204) << screen << QPoint(493, 297);
    QTest::newRow("the second screen") << QMargins(1, 20, 1, 1) << QRect(1280, 0, 1920, 1080)
                                       << QPoint(1280 + 812, 427);
  }

  void theFrameCentresOnceWhole() {
    QFETCH(QMargins, read);
    QFETCH(QRect, screen);
    QFETCH(QPoint, frameTopLeft);
    QCOMPARE(CentredFrameTopLeft(QSize(294, 205), WholeFrame(read), screen), frameTopLeft);
  }

  void screenReadersHearNamesAndUnits() {
    const struct {
      const char* edit;
      const char* name;
      const char* unit;
    } fields[] = {
        {"Edit1", "海抜", "m"}, {"Edit2", "気温", "℃"}, {"Edit3", "気圧", "hPa"}, {"Edit4", "海面での気圧", "hPa"}};
    for (int mode : {0, 1}) {
      Radio(mode)->click();
      for (const auto& field : fields) {
        QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Edit(field.edit));
        QVERIFY(edit);
        QCOMPARE(edit->text(QAccessible::Name), QString::fromUtf8(field.name));
        const bool output = QLatin1String(field.edit) == QLatin1String(mode == 0 ? "Edit3" : "Edit1");
        QCOMPARE(edit->text(QAccessible::Description),
                 QString::fromUtf8(field.unit) + (output ? QStringLiteral("、計算結果") : QString()));
      }
    }
    QCOMPARE(Form1->findChild<QLabel*>("Label1")->buddy(), static_cast<QWidget*>(Edit("Edit1")));
    QCOMPARE(Form1->findChild<QLabel*>("Label5")->buddy(), static_cast<QWidget*>(Edit("Edit3")));

    // What Orca makes of it is checked under Orca (orca_check.py).
  }

  void screenReadersReadAFieldWhole() {
    // Readers clip a line by its attribute run: one run covers the whole value.
    Edit("Edit1")->setText("3000");
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Edit("Edit1"));
    QAccessibleTextInterface* text = edit->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 4);
    for (int offset = 0; offset <= 4; ++offset) {
      int start = -1, end = -1;
      text->attributes(offset, &start, &end);
      QCOMPARE(std::pair(start, end), std::pair(0, 4));
    }
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end), QStringLiteral("3000"));
    QCOMPARE(edit->text(QAccessible::Value), QStringLiteral("3000"));
    // Written through the reader as the user could: never into the read-only result.
    edit->editableTextInterface()->replaceText(0, 4, QStringLiteral("1000"));
    QCOMPARE(Edit("Edit1")->text(), QStringLiteral("1000"));
    QAccessibleInterface* output = QAccessible::queryAccessibleInterface(Edit("Edit3"));
    QVERIFY(output->state().readOnly && !output->state().editable);
    output->editableTextInterface()->replaceText(0, 1, QStringLiteral("9"));
    QCOMPARE(Edit("Edit3")->text(), Num("1013.3"));
  }

  void screenReadersHearWhatABoxEnablesAndAFieldsMenu() {
    auto* announcer = Form1->findChild<Announcer*>();
    QStringList announced;
    connect(announcer, &Announcer::Announced, this, [&announced](const QString& text) { announced << text; });
    const struct {
      const char* box;
      const char* field;
      const char* name;
    } pairs[] = {{"CheckBox1", "Edit4", "海面での気圧"}, {"CheckBox2", "Edit2", "気温"}};
    for (const auto& pair : pairs) {
      QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Check(pair.box));
      QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit(pair.field));
      // The box controls its field (and nothing else), the field is controlled by it.
      QList<QObject*> controlled;
      for (const auto& relation : box->relations(QAccessible::Controlled)) controlled << relation.first->object();
      QCOMPARE(controlled, QList<QObject*>{Edit(pair.field)});
      QList<QObject*> controllers;
      for (const auto& relation : field->relations(QAccessible::Controller)) controllers << relation.first->object();
      QCOMPARE(controllers, QList<QObject*>{Check(pair.box)});
      // Toggling says the field became available or not; a disabled field is not editable.
      for (int i = 0; i < 2; ++i) {
        announced.clear();
        Check(pair.box)->click();
        const bool enabled = Edit(pair.field)->isEnabled();
        QTRY_COMPARE(announced, QStringList{QString::fromUtf8(pair.name) + (enabled ? " 利用可能" : " 利用不可")});
        QCOMPARE(bool(field->state().editable), enabled);
        QCOMPARE(bool(field->state().disabled), !enabled);
      }
    }
    // The mode group as screen readers find it: the caption is the group's name
    // only. Its one child, a nameless holder of the two modes, labels it, so Orca
    // 48 takes the group for layout and says the caption once, as the modes' group.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(Form1->findChild<QGroupBox*>("RadioGroup1"));
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("計算モード"));
    QCOMPARE(group->childCount(), 1);
    QAccessibleInterface* holder = group->child(0);
    QCOMPARE(holder->role(), QAccessible::Client);
    QCOMPARE(holder->text(QAccessible::Name), QString());
    QList<QAccessibleInterface*> labels;
    for (const auto& relation : group->relations(QAccessible::Label)) labels << relation.first;
    QCOMPARE(labels, QList<QAccessibleInterface*>{holder});
    QCOMPARE(holder->childCount(), 2);
    for (int mode : {0, 1}) {
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(Radio(mode));
      QCOMPARE(holder->child(mode), item);
      QCOMPARE(item->role(), QAccessible::RadioButton);
      QCOMPARE(item->text(QAccessible::Name), Radio(mode)->text());
      QCOMPARE(bool(item->state().checked), Radio(mode)->isChecked());
      QVERIFY(item->relations(QAccessible::Label).isEmpty());
    }
    // A field's menu: each item's shortcut is its shortcut, not the end of its name.
    Edit("Edit1")->setFocus();
    QTest::keyClick(Edit("Edit1"), Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAccessibleInterface* items = QAccessible::queryAccessibleInterface(menu);
    // It stands in the field's window, so that going back to the field is no
    // change of window that a reader would tell by the window's title.
    QCOMPARE(items->role(), QAccessible::PopupMenu);
    QCOMPARE(items->parent(), QAccessible::queryAccessibleInterface(Form1));
    QCOMPARE(items->childCount(), menu->actions().size());
    QStringList names;
    bool undoShortcut = false;
    for (int i = 0; i < items->childCount(); ++i) {
      QAccessibleInterface* item = items->child(i);
      if (item->role() == QAccessible::Separator) continue;
      QCOMPARE(item->role(), QAccessible::MenuItem);
      names << item->text(QAccessible::Name);
      if (item->text(QAccessible::Name).startsWith(QStringLiteral("元に戻す"))) {
        undoShortcut =
            item->text(QAccessible::Accelerator) == QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText);
        QVERIFY(item->state().disabled);  // nothing to undo yet: greyed
      }
    }
    QVERIFY2(!names.join(QString()).contains(QLatin1Char('\t')), qPrintable(names.join(QStringLiteral(" | "))));
    QVERIFY(undoShortcut);
    menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
  }

  // Readers and magnifiers measure in the screen's pixels: every control is
  // reported where it is drawn, at any scale (the suite runs this once more
  // at QT_SCALE_FACTOR=2).
  void controlsReportedWhereTheyAreDrawn() {
    const qreal scale = Form1->windowHandle()->devicePixelRatio();
    QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    const auto drawn = [scale](QWidget* widget) {
      return QRect(widget->mapToGlobal(QPoint(0, 0)) * scale, widget->size() * scale);
    };
    QStringList wrong;
    QList<QWidget*> widgets = Form1->findChildren<QWidget*>();
    widgets.prepend(Form1);
    int reported = 0;
    for (QWidget* widget : std::as_const(widgets)) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
      if (!widget->isVisible() || !iface) continue;
      ++reported;
      if (iface->rect() != drawn(widget)) {
        wrong << QStringLiteral("%1 at %2,%3 %4x%5")
                     .arg(widget->objectName())
                     .arg(iface->rect().x())
                     .arg(iface->rect().y())
                     .arg(iface->rect().width())
                     .arg(iface->rect().height());
      }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    QVERIFY(reported >= 15);
    // A field's characters inside the field, and found there again.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Edit("Edit3"));
    const QRect first = field->textInterface()->characterRect(0);
    QVERIFY2(drawn(Edit("Edit3")).contains(first), qPrintable(QStringLiteral("%1,%2").arg(first.x()).arg(first.y())));
    QCOMPARE(field->textInterface()->offsetAtPoint(QPoint(first.left() + 1, first.center().y())), 0);
  }

  void everyComputationIsAnnouncedOnce() {
    auto* announcer = Form1->findChild<Announcer*>();
    QVERIFY(announcer);
    QStringList announced;
    connect(announcer, &Announcer::Announced, this, [&announced](const QString& text) { announced << text; });
    // Readers hear it as a notification of its own, not in the window.
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notice->role(), QAccessible::Notification);
    QCOMPARE(notice->parent(), QAccessible::queryAccessibleInterface(qApp));
    Edit("Edit1")->setText("1000");
    Edit("Edit1")->setFocus();
    Edit("Edit1")->setCursorPosition(2);
    Compute();
    Compute();  // the same result again
    QTest::keyClick(Button1(), Qt::Key_Space);
    QCOMPARE(announced, QStringList(3, QStringLiteral("気圧 ") + Num("901.1") + QStringLiteral(" hPa")));
    QCOMPARE(notice->text(QAccessible::Name), announced.last());
    // Neither the focus nor the caret moved.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit("Edit1")));
    QCOMPARE(Edit("Edit1")->cursorPosition(), 2);
    // A mode switch says, after the mode, which field now holds the result.
    for (int mode : {1, 0, 1}) {
      announced.clear();
      Radio(mode)->click();
      QTRY_COMPARE(announced,
                   QStringList{mode == 1 ? QStringLiteral("計算結果は海抜") : QStringLiteral("計算結果は気圧")});
    }
    announced.clear();
    Edit("Edit3")->setText(Num("850"));
    Compute();
    QCOMPARE(announced, QStringList{QStringLiteral("海抜 ") + Edit("Edit1")->text() + QStringLiteral(" m")});
    // An error announces nothing: its box says it.
    announced.clear();
    Edit("Edit3")->setText("abc");
    Compute();
    QCOMPARE(TakeBoxes().size(), 1);
    QVERIFY(announced.isEmpty());
  }

  // A value too long for its field is seen from its start: the result the
  // program writes, and a typed value once the focus has left its field. Only
  // such a field has a tip, with the whole value, and screen readers read it
  // whole. Drawn as a field of the same kind holding the value with its caret
  // at the start.
  void aLongValueIsShownFromItsStart() {
    const auto fromStart = [](QLineEdit* field) {
      QLineEdit twin;
      twin.setStyle(field->style());
      twin.setFont(field->font());
      twin.setPalette(field->palette());
      twin.setReadOnly(field->isReadOnly());
      twin.setFixedSize(field->size());
      twin.setText(field->text());
      twin.setCursorPosition(0);
      return Shot(field).convertToFormat(QImage::Format_RGB32) == Shot(&twin).convertToFormat(QImage::Format_RGB32);
    };
    Edit("Edit1")->setText("100");
    Edit("Edit2")->setText(Num("-273.8"));
    Compute();
    QLineEdit* result = Edit("Edit3");
    QVERIFY2(result->text().startsWith(Num("4.378")), qPrintable(result->text()));
    QVERIFY(!TextFits(result));
    QVERIFY(fromStart(result));
    QCOMPARE(result->toolTip(), result->text());
    QCOMPARE(QAccessible::queryAccessibleInterface(result)->text(QAccessible::Value), result->text());
    QVERIFY(TextFits(Edit("Edit1")));
    QVERIFY(Edit("Edit1")->toolTip().isEmpty());
    // Typed: as typed while focused, from its start after Tab.
    QLineEdit* typed = Edit("Edit2");
    typed->setFocus();
    QTRY_VERIFY(typed->hasFocus());
    typed->selectAll();
    QTest::keyClicks(typed, Num("-273.8000000000000000000001"));
    QVERIFY(!TextFits(typed));
    QCOMPARE(typed->toolTip(), typed->text());
    QVERIFY(!fromStart(typed));
    QTest::keyClick(typed, Qt::Key_Tab);
    QTRY_VERIFY(!typed->hasFocus());
    QVERIFY(fromStart(typed));
    // A value that fits again has no tip; nor has the result once it fits.
    typed->setText(Num("-50"));
    QVERIFY(typed->toolTip().isEmpty());
    Compute();
    QVERIFY(TextFits(result));
    QVERIFY(result->toolTip().isEmpty());
    QCOMPARE(result->cursorPosition(), result->text().size());
  }

  // What the desktop's settings say, as the settings portal sends them (its
  // values in a variant, older portals' in a variant in a variant).
  void theDesktopsHighContrast_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("high");
    QTest::addColumn<bool>("darkByName");
    const QString appearance = "org.freedesktop.appearance", a11y = "org.gnome.desktop.a11y.interface",
                  gnome = "org.gnome.desktop.interface";
    const auto wrapped = [](const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); };
    QTest::newRow("contrast 1") << appearance << "contrast" << wrapped(1u) << true << false;
    QTest::newRow("contrast 1, wrapped twice") << appearance << "contrast" << wrapped(wrapped(1u)) << true << false;
    QTest::newRow("contrast 0") << appearance << "contrast" << wrapped(0u) << false << false;
    QTest::newRow("GNOME's high contrast") << a11y << "high-contrast" << wrapped(true) << true << false;
    QTest::newRow("GNOME's high contrast off") << a11y << "high-contrast" << wrapped(false) << false << false;
    QTest::newRow("HighContrast theme") << gnome << "gtk-theme" << wrapped("HighContrast") << true << false;
    QTest::newRow("HighContrastInverse theme")
        << gnome << "gtk-theme" << wrapped("HighContrastInverse") << true << true;
    QTest::newRow("a dark theme") << gnome << "gtk-theme" << wrapped("Adwaita-dark") << false << true;
    QTest::newRow("Adwaita") << gnome << "gtk-theme" << wrapped("Adwaita") << false << false;
    QTest::newRow("another setting") << appearance << "color-scheme" << wrapped(1u) << false << false;
  }

  void theDesktopsHighContrast() {
    QFETCH(QString, group);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, high);
    QFETCH(bool, darkByName);
    ContrastSources sources;
    QCOMPARE(sources.High(), false);
    QCOMPARE(sources.Take(group, key, value), key != "color-scheme");
    QCOMPARE(sources.High(), high);
    QCOMPARE(sources.DarkByName(), darkByName);
    // GTK_THEME, the user's own for this program, names the theme whatever the desktop's is.
    ContrastSources named;
    named.themeName = "HighContrastInverse";
    qputenv("GTK_THEME", "HighContrastInverse");
    named.Take(group, key, value);
    qunsetenv("GTK_THEME");
    QVERIFY(named.High());
    QVERIFY(named.DarkByName());
  }

  void everyControlAndItsFocusStandOut_data() {
    QTest::addColumn<bool>("darkPalette");
    // The desktop's high contrast: 0 none, 1 asked for, 2 by a theme named dark.
    QTest::addColumn<int>("highContrast");
    QTest::newRow(qPrintable(ThemeName())) << false << 0;
    QTest::newRow("dark palette") << true << 0;
    QTest::newRow("high contrast") << false << 1;
    QTest::newRow("high contrast on a dark palette") << true << 1;
    QTest::newRow("high contrast named dark") << false << 2;
  }

  // Each control's edge and each focus indicator at 3:1 or more against what
  // is next to it, measured on the window's pixels; the figures are printed.
  void everyControlAndItsFocusStandOut() {
    QFETCH(bool, darkPalette);
    QFETCH(int, highContrast);
    const bool high = highContrast != 0;
    const QString theme = (high ? QStringLiteral("high-contrast-") : QString()) +
                          (darkPalette || highContrast == 2 ? QStringLiteral("dark-palette") : ThemeName());
    const QPalette started = QApplication::palette();
    // Before any key: the focus is on the first mode, where it starts, and shows.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Radio(0)));
    if (darkPalette) {
      QApplication::setPalette(DarkPalette());
      QTRY_COMPARE(Form1->palette().color(QPalette::Window), DarkPalette().color(QPalette::Button));
    }
    if (high) {
      UseHighContrast(true, highContrast == 2);
      QTRY_COMPARE(Form1->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    }
    // What the desktop's high contrast asks for, and 3:1 (4.5:1 for text) otherwise.
    const double edgeLeast = high ? 4.5 : 3.0, selectedLeast = high ? 7.0 : 4.5;
    const QColor face = Form1->palette().color(QPalette::Window);
    // A dark theme by name really is dark (the platform theme was loaded).
    if (theme.contains(QStringLiteral("dark"))) QVERIFY2(face.lightnessF() < 0.3, qPrintable(face.name()));
    const QString folder = QStringLiteral(BAROALT_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString suffix = Application->DecimalSeparator().View() == "." ? "" : "-comma";
    const QString shots = folder + "/window-theme-" + theme + suffix;
    QVERIFY(Shot(Form1).save(shots + ".png"));

    QStringList failures;
    const auto measured = [&](const QString& item, double value, double least) {
      qInfo("%s", qPrintable(QStringLiteral("contrast | %1 | %2 | %3").arg(theme, item).arg(value, 0, 'f', 2)));
      if (value < least) failures << QStringLiteral("%1: %2 < %3").arg(item).arg(value, 0, 'f', 2).arg(least);
    };
    QStyle* style = Form1->style();
    const auto buttonOption = [](QAbstractButton* button) {
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      return option;
    };

    // Unchecked indicators against the window.
    for (QAbstractButton* box : QList<QAbstractButton*>{Check("CheckBox1"), Radio(1)}) {
      const QStyleOptionButton option = buttonOption(box);
      const bool radio = qobject_cast<QRadioButton*>(box) != nullptr;
      const QRect indicator =
          style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
      QVERIFY(!box->isChecked());
      measured(radio ? "unchecked radio button" : "unchecked check box", EdgeAgainst(Shot(box), indicator, face),
               edgeLeast);
    }

    // The focus on each kind of control: the radio button has it from the start.
    QList<QPair<QString, QColor>> rings;
    struct Focusable {
      const char* item;
      QWidget* widget;
      QStyle::SubElement focusRect;  // or the whole control
    } focusables[] = {{"focus on a radio button (start-up)", Radio(0), QStyle::SE_RadioButtonFocusRect},
                      {"focus on a check box", Check("CheckBox2"), QStyle::SE_CheckBoxFocusRect},
                      {"focus on a field", Edit("Edit1"), QStyle::SE_CustomBase},
                      {"focus on the yellow field", Edit("Edit3"), QStyle::SE_CustomBase},
                      {"focus on 計算", Button1(), QStyle::SE_CustomBase}};
    for (const Focusable& control : focusables) {
      if (!control.widget->hasFocus()) control.widget->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(control.widget->hasFocus());
      const QImage focused = Shot(control.widget);
      Edit("Edit2")->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(!control.widget->hasFocus());
      const QImage unfocused = Shot(control.widget);
      QRect line = control.widget->rect();
      if (control.focusRect != QStyle::SE_CustomBase) {
        const QStyleOptionButton option = buttonOption(static_cast<QAbstractButton*>(control.widget));
        line = style->subElementRect(control.focusRect, &option, control.widget);
      }
      const FocusChange change = FocusChangeOf(focused, unfocused, line);
      measured(QString::fromUtf8(control.item), change.onTheLine, 3.0);
      if (high) measured(QString::fromUtf8(control.item) + " against the face", Contrast(change.colour, face), 4.5);
      if (change.changed < change.perimeter) {
        failures << QStringLiteral("%1: %2 pixels changed, fewer than its line's %3")
                        .arg(QString::fromUtf8(control.item))
                        .arg(change.changed)
                        .arg(change.perimeter);
      }
      rings.append({QString::fromUtf8(control.item), change.colour});
    }
    // Every ring alike.
    for (const auto& ring : std::as_const(rings)) {
      if (ring.second != rings.last().second) {
        failures
            << QStringLiteral("%1 is %2, 計算's %3").arg(ring.first, ring.second.name(), rings.last().second.name());
      }
    }

    // The edges of the fields and the button; the yellow field stays yellow.
    for (QWidget* control : QList<QWidget*>{Edit("Edit1"), Edit("Edit3"), Button1()}) {
      const QImage shot = Shot(control);
      measured(QStringLiteral("edge of ") + control->objectName(), EdgeAgainst(shot, shot.rect(), face), edgeLeast);
    }
    if (high) {
      // Text on its background: a field's, the yellow field's, a caption's on the face.
      QColor inside;
      measured("text in a field", TextAgainstInside(Shot(Edit("Edit1")), &inside), 7.0);
      measured("text in the yellow field", TextAgainstInside(Shot(Edit("Edit3")), &inside), 7.0);
      const QImage caption = Shot(Form1->findChild<QLabel*>("Label1"));
      double strongest = 1.0;
      for (int y = 0; y < caption.height(); ++y) {
        for (int x = 0; x < caption.width(); ++x)
          strongest = std::max(strongest, Contrast(caption.pixelColor(x, y), face));
      }
      measured("a caption's text", strongest, 7.0);
    }
    const QImage yellow = Shot(Edit("Edit3"));
    QCOMPARE(yellow.pixelColor(yellow.width() - 5, yellow.height() / 2), QColor(Qt::yellow));

    // A disabled field: its inside is the face, its text legible and dimmer than an enabled field's.
    QVERIFY(!Edit("Edit4")->isEnabled());
    QColor inside;
    const double disabledText = TextAgainstInside(Shot(Edit("Edit4")), &inside);
    measured("disabled field's text", disabledText, 4.5);
    if (Contrast(inside, face) >= 1.05) failures << "a disabled field's inside is not the face: " + inside.name();
    QColor enabledInside;
    const double enabledText = TextAgainstInside(Shot(Edit("Edit2")), &enabledInside);
    if (!(disabledText < enabledText))
      failures << QStringLiteral("a disabled field's text is as strong as an enabled one's");

    // A field's value selected as Tab selects it, in the active window and
    // behind an error box, where the field keeps it: its text at 4.5:1, the
    // selection 3:1 from the field (the theme's and the yellow one).
    Check("CheckBox2")->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(Check("CheckBox2")->hasFocus());
    for (const char* name : {"Edit2", "Edit3"}) {
      QLineEdit* field = Edit(name);
      const QString which = field->isReadOnly() ? QStringLiteral("the yellow field") : QStringLiteral("a field");
      const int valueWidth = field->fontMetrics().horizontalAdvance(field->text());
      const auto measuredSelection = [&](const QString& where, const QImage& shot) {
        const SelectionShown shown = SelectionIn(shot, valueWidth);
        if (!shown.fault.isEmpty()) failures << which + " " + where + ": " + shown.fault;
        measured(QStringLiteral("selected text in %1 (%2)").arg(which, where), shown.text, selectedLeast);
        measured(QStringLiteral("selection against %1 (%2)").arg(which, where), shown.fromField, 3.0);
      };
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTRY_VERIFY(field->hasFocus());
      QCOMPARE(field->selectedText(), field->text());
      measuredSelection(QStringLiteral("active"), Shot(field));
      QVERIFY(Shot(Form1).save(shots + "-selected-" + name + ".png"));
      Edit("Edit1")->setText("abc");
      shotBehindBox_ = field;
      QTest::keyClick(field, Qt::Key_Return);
      QCOMPARE(TakeBoxes().size(), 1);
      QVERIFY(behindBoxInactive_);
      measuredSelection(QStringLiteral("inactive"), behindBox_);
      QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
      Edit("Edit1")->setText("0");
    }

    // The error box's OK button, focused: the same ring.
    Check("CheckBox2")->setFocus(Qt::OtherFocusReason);
    QVERIFY(Shot(Form1).save(shots + "-focus.png"));
    Edit("Edit1")->setText("abc");
    boxShot_ = shots + "-box.png";
    Compute();
    const QList<Box> boxes = TakeBoxes();
    QCOMPARE(boxes.size(), 1);
    measured("error box's focused OK", boxes[0].okRing, 3.0);
    if (boxes[0].okRingColour != rings.last().second) {
      failures << QStringLiteral("the OK button's ring is %1, 計算's %2")
                      .arg(boxes[0].okRingColour.name(), rings.last().second.name());
    }

    UseHighContrast(false, false);
    QApplication::setPalette(started);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
  }

  void theRingIsTwoPixelsWideAndStandsOutFromTheEdge_data() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << QStringLiteral("light");
    QTest::newRow("dark") << QStringLiteral("dark");
    // A highlight plain against the face and the buttons, but hardly against
    // the grey edge it would cover: the ring takes the text colour there.
    QTest::newRow("highlight near the edge's grey") << QStringLiteral("grey highlight");
  }

  // The same ring on a field, the button and a check box, from start-up on
  // (this window has had no Tab; the check box takes the focus as a click
  // gives it): two pixels deep on every side, each at 3:1 or more against
  // what is there without the focus, the edge on the outer one.
  void theRingIsTwoPixelsWideAndStandsOutFromTheEdge() {
    QFETCH(QString, theme);
    const QPalette started = QApplication::palette();
    QPalette palette = theme == QLatin1String("dark") ? DarkPalette() : started;
    if (theme == QLatin1String("grey highlight")) {
      for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) {
        palette.setColor(role, Qt::white);
      }
      for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(role, Qt::black);
      }
      palette.setColor(QPalette::Highlight, QColor(0x76, 0x76, 0x76));  // 4.5:1 on white
    }
    QApplication::setPalette(palette);
    QTRY_COMPARE(Form1->palette().color(QPalette::Window), palette.color(QPalette::Button));

    QStringList failures;
    for (QWidget* control : QList<QWidget*>{Edit("Edit1"), Button1(), Check("CheckBox2")}) {
      control->setFocus(Qt::MouseFocusReason);
      QTRY_VERIFY(control->hasFocus());
      const QImage focused = Shot(control);
      Edit("Edit2")->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(!control->hasFocus());
      const QImage unfocused = Shot(control);
      QRect ring = control->rect();
      if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        ring = box->style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, box);
      }
      const QPoint mid = ring.center();
      const QPoint sides[4][2] = {{{ring.left(), mid.y()}, {1, 0}},
                                  {{ring.right(), mid.y()}, {-1, 0}},
                                  {{mid.x(), ring.top()}, {0, 1}},
                                  {{mid.x(), ring.bottom()}, {0, -1}}};
      const QColor colour = focused.pixelColor(sides[0][0]);
      for (const auto& side : sides) {
        for (int depth = 0; depth < 2; ++depth) {
          const QPoint at = side[0] + depth * side[1];
          const double change = Contrast(focused.pixelColor(at), unfocused.pixelColor(at));
          if (focused.pixelColor(at) != colour || change < 3.0) {
            failures << QStringLiteral("%1 at (%2, %3): %4 over %5, %6:1")
                            .arg(control->objectName())
                            .arg(at.x())
                            .arg(at.y())
                            .arg(focused.pixelColor(at).name(), unfocused.pixelColor(at).name())
                            .arg(change, 0, 'f', 2);
          }
        }
      }
    }
    QApplication::setPalette(started);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("; "))));
  }

  void focusOnTheComputeButtonStandsOut() {
    // A ring round the button at 3 : 1 or more against the face it covers,
    // on a light and a dark theme.
    const QPalette light = QApplication::palette();
    for (const QPalette& theme : {light, DarkPalette()}) {
      QApplication::setPalette(theme);
      Button1()->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(Button1()->hasFocus());
      const QImage focused = Button1()->grab().toImage();
      Edit("Edit1")->setFocus(Qt::OtherFocusReason);
      QTRY_VERIFY(!Button1()->hasFocus());
      const QImage unfocused = Button1()->grab().toImage();
      int standingOut = 0;
      for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
          if (Contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0) ++standingOut;
        }
      }
      const int perimeter = 2 * (focused.width() + focused.height()) - 4;
      QVERIFY2(standingOut >= perimeter, qPrintable(QStringLiteral("%1 < %2").arg(standingOut).arg(perimeter)));
    }
    QApplication::setPalette(light);
  }

  void aDisabledFieldLooksDisabled() {
    // The sea-level field is disabled at the start; its inside is the window's
    // face, where an enabled field's is not, on a light and a dark theme.
    const QPalette light = QApplication::palette();
    for (const QPalette& theme : {light, DarkPalette()}) {
      QApplication::setPalette(theme);
      QTRY_COMPARE(Form1->palette().color(QPalette::Window), theme.color(QPalette::Button));
      const QColor face = theme.color(QPalette::Button);
      const auto inside = [](QLineEdit* edit) {
        const QImage image = edit->grab().toImage();
        return image.pixelColor(image.width() / 2, 3 * image.height() / edit->height());
      };
      QVERIFY(!Edit("Edit4")->isEnabled());
      QVERIFY2(Contrast(inside(Edit("Edit4")), face) < 1.05, qPrintable(inside(Edit("Edit4")).name()));
      QVERIFY2(Contrast(inside(Edit("Edit2")), face) >= 1.05, qPrintable(inside(Edit("Edit2")).name()));
      const QPalette disabled = Edit("Edit4")->palette();
      QVERIFY(Contrast(disabled.color(QPalette::Disabled, QPalette::Text), face) <
              Contrast(disabled.color(QPalette::Active, QPalette::Text), face));
    }
    QApplication::setPalette(light);
  }

  void shiftF10OpensAFieldsMenu() {
    for (const char* name : {"Edit1", "Edit3"}) {
      Edit(name)->setFocus();
      QTest::keyClick(Edit(name), Qt::Key_F10, Qt::ShiftModifier);
      QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
      QApplication::activePopupWidget()->close();
      QTRY_VERIFY(!QApplication::activePopupWidget());
    }
  }

  void knownToTheDesktopByItsEntry() {
    // The desktop entry's id, as Wayland's app id; X11's window class is the
    // application name, which the entry names as its StartupWMClass.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(BAROALT_APP_ID));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("baroalt"));
  }

  void theYellowFieldKeepsDarkTextOnADarkTheme() {
    const QPalette light = QApplication::palette();
    const QPalette dark = DarkPalette();
    QApplication::setPalette(dark);
    QTRY_COMPARE(Form1->palette().color(QPalette::Base), dark.color(QPalette::Base));
    for (int mode : {0, 1, 0}) {
      Radio(mode)->click();
      QLineEdit* output = Edit(mode == 0 ? "Edit3" : "Edit1");
      QLineEdit* input = Edit(mode == 0 ? "Edit1" : "Edit3");
      QCOMPARE(output->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
      QCOMPARE(output->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
      QCOMPARE(input->palette().color(QPalette::Active, QPalette::Base), dark.color(QPalette::Base));
      QCOMPARE(input->palette().color(QPalette::Active, QPalette::Text), dark.color(QPalette::Text));
      QCOMPARE(Edit("Edit2")->palette().color(QPalette::Active, QPalette::Text), dark.color(QPalette::Text));
    }
    QTRY_COMPARE(Form1->palette().color(QPalette::Window), dark.color(QPalette::Button));
    const QString folder = QStringLiteral(BAROALT_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString suffix = Application->DecimalSeparator().View() == "." ? "" : "-comma";
    QVERIFY(Form1->grab().save(folder + "/window-dark" + suffix + ".png"));
    QApplication::setPalette(light);
    QTRY_COMPARE(Form1->palette().color(QPalette::Window), light.color(QPalette::Button));
  }

  void qtsOwnTextsAreJapanese() {
    std::unique_ptr<QMenu> menu(Edit("Edit1")->createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("元に戻す")), qPrintable(texts.join(' ')));
  }

  void applicationTitleRule() {
    QCOMPARE(ApplicationTitle("baroalt"), QStringLiteral("baroalt"));
    QCOMPARE(ApplicationTitle("ALT.CALC.EXE"), QStringLiteral("Alt"));
    QCOMPARE(ApplicationTitle("BaroAlt.bin"), QStringLiteral("Baroalt"));
    QCOMPARE(ApplicationTitle(""), QString());
  }

  void screenshots() {
    const QString folder = QStringLiteral(BAROALT_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString suffix = Application->DecimalSeparator().View() == "." ? "" : "-comma";
    QVERIFY(Form1->grab().save(folder + "/window-start" + suffix + ".png"));
    Radio(1)->click();
    Edit("Edit3")->setText(Num("850"));
    Compute();
    QCOMPARE(Edit("Edit1")->text(), QStringLiteral("1507"));
    QVERIFY(Form1->grab().save(folder + "/window-computed" + suffix + ".png"));
  }

  // Last: it ends the application's run.
  void closingTheWindowEndsTheProgram() {
    QTimer::singleShot(0, Form1, &QWidget::close);
    // Should the loop not end by itself, this ends it with a failure status.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
  }
};

int main(int argc, char** argv) {
  // The application takes no command line and empties its count; Qt Test gets
  // the real one, so that `ui_tests startUpState` runs that function alone.
  int applicationArgc = argc;
  TApplication application(applicationArgc, argv);
  application.Initialize();
  TForm1Test test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}

#include "tform1_test.moc"
