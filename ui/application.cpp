// SPDX-License-Identifier: MIT
#include "baroalt/ui/application.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QTranslator>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "baroalt/core/version.h"
#include "baroalt/locale/system_separator.h"
#include "baroalt/ui/accessible.h"
#include "baroalt/ui/desktop_contrast.h"
#include "baroalt/ui/style.h"

TApplication* Application = nullptr;

namespace {

int& NoArguments(int& argc) {
  argc = argc > 0 ? 1 : 0;
  return argc;
}

// The error and report box: Qt's message box with its text in a view that
// wraps anywhere (a typed text may have no space to wrap at) and scrolls
// beyond two thirds of the screen, so that a long entry is shown whole.
// Ctrl+C copies the exact text.
class MessageBox final : public QMessageBox {
 public:
  // `heard` follows the text for screen readers only.
  MessageBox(const QString& title, const QString& text, const QString& heard)
      : QMessageBox(QMessageBox::Critical, title, text, Ok) {
    // The text can hold what the user typed: never read it as markup.
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    ShowTextWrappedAnywhere(text);
    // Screen readers read an alert's text or showing labels, or else its
    // description; the label is hidden for the view, and the alert's text is
    // this description (its accessible interface gives it).
    setAccessibleDescription(heard.isEmpty() ? text : text + QLatin1Char(' ') + heard);
    for (QAbstractButton* each : buttons()) each->installEventFilter(this);
  }

 protected:
  // Enter and Escape close the box as they are released, not pressed. A box
  // that closed on the press would leave the release to whatever comes next:
  // Orca 43 takes a key's window as the one active then, and when that is the
  // next box, it never announces it (only its OK button is heard). A key held
  // down, or one pressed before the box opened, closes nothing.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        HoldClosingKey(watched, static_cast<QKeyEvent*>(event))) {
      return true;
    }
    return QMessageBox::eventFilter(watched, event);
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    if (!HoldClosingKey(this, event)) QMessageBox::keyReleaseEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (HoldClosingKey(this, event)) return;
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(text());
      // Copying shows nothing: a screen reader says it was done.
      announcer_->Announce(QStringLiteral("コピーしました"));
      event->accept();
      return;
    }
    // The focus stays on OK, so that Enter and Escape close the box; the
    // paging keys scroll a long text, whose end says what is wrong.
    if (view_ && ScrollView(event)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

 private:
  void ShowTextWrappedAnywhere(const QString& text) {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!label || !grid || text.isEmpty()) return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);

    auto* view = new QTextEdit(this);
    view->setObjectName(QStringLiteral("baroalt_message"));
    view->setReadOnly(true);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->viewport()->setAutoFillBackground(false);
    view->setPlainText(text);
    view->setAccessibleName(text);

    const QRect screen = this->screen()->availableGeometry();
    const QFontMetrics metrics(view->font());
    const int margins = 2 * static_cast<int>(view->document()->documentMargin()) + 2;
    const int natural = metrics.horizontalAdvance(text) + margins;
    const int width = std::min(natural, std::max(240, std::min(screen.width() / 2, 500)));
    const int height =
        metrics.boundingRect(QRect(0, 0, width - margins, 1 << 24), Qt::TextWrapAnywhere, text).height() + margins;
    const int tallest = screen.height() * 2 / 3;
    const int scrollBar = height > tallest ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    view->setFixedSize(width + scrollBar, std::min(height, tallest));

    label->hide();
    grid->addWidget(view, row, column, rows, columns);
    view_ = view;
  }

  static bool ClosesTheBox(const QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier &&
           (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape);
  }

  // Takes a closing key's press and, on its release, hands the press on to
  // `target` as Qt would have delivered it.
  bool HoldClosingKey(QObject* target, QKeyEvent* event) {
    if (replaying_ || !ClosesTheBox(event)) return false;
    if (event->type() == QEvent::KeyPress) {
      if (!event->isAutoRepeat()) heldKey_ = event->key();
    } else if (!event->isAutoRepeat() && event->key() == heldKey_) {
      heldKey_ = 0;
      QKeyEvent press(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
      replaying_ = true;
      QCoreApplication::sendEvent(target, &press);
      replaying_ = false;
    }
    event->accept();
    return true;
  }

  bool ScrollView(const QKeyEvent* event) {
    QScrollBar* bar = view_->verticalScrollBar();
    const bool control = event->modifiers() == Qt::ControlModifier;
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_PageDown) {
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_PageUp) {
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    } else if (control && event->key() == Qt::Key_End) {
      bar->triggerAction(QAbstractSlider::SliderToMaximum);
    } else if (control && event->key() == Qt::Key_Home) {
      bar->triggerAction(QAbstractSlider::SliderToMinimum);
    } else {
      return false;
    }
    return true;
  }

  QTextEdit* view_ = nullptr;
  Announcer* announcer_ = new Announcer(this);
  int heldKey_ = 0;
  bool replaying_ = false;
};

// An application-modal box with no owner; the window that was active gets the
// focus back afterwards, with or without a window manager. The box stands
// above that window as its dependent (no taskbar entry of its own).
void ShowBox(const QString& title, const QString& text, bool raise, const QString& heard = {}) {
  QPointer<QWidget> previous = QApplication::activeWindow();
  QPointer<QWidget> focus = QApplication::focusWidget();
  MessageBox box(title, text, heard);
  if (previous && previous->windowHandle()) {
    box.winId();
    box.windowHandle()->setTransientParent(previous->windowHandle());
  }
  if (raise) {
    box.show();
    box.raise();
    box.activateWindow();
  }
  box.exec();
  if (previous) {
    previous->raise();
    previous->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace

// Outside any namespace, as Qt's resource macro wants.
static void LoadResources() { Q_INIT_RESOURCE(baroalt); }

TApplication::TApplication(int& argc, char** argv) : qt_(NoArguments(argc), argv) {
  Application = this;
  LoadResources();
  QCoreApplication::setApplicationName(QStringLiteral("baroalt"));
  QCoreApplication::setApplicationVersion(QStringLiteral(BAROALT_FILE_VERSION));
  qt_.setProperty("productVersion", QStringLiteral(BAROALT_PRODUCT_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(BAROALT_APP_ID));
  InstallAccessibleInterfaces();
  // Every window's controls, the error box's OK too, with the same edges and focus ring.
  QApplication::setStyle(NewShownStyle());
  // The desktop's high contrast, which Qt does not follow, as it is now and as it changes.
  auto* contrast = new DesktopContrast(&qt_);
  const auto follow = [contrast] {
    const ContrastSources& sources = contrast->Sources();
    UseHighContrast(sources.High(), sources.DarkByName());
  };
  follow();
  connect(contrast, &DesktopContrast::Changed, this, follow);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/baroalt/icon-32.png")));
  // Every window of the program, message boxes too, in the window's font.
  QApplication::setFont(DesignFont());
  // Qt's own texts (the edit fields' menu, the OK button) in Japanese like the
  // program's, whatever the locale.
  auto* translator = new QTranslator(&qt_);
  if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

// The layout was designed for "ＭＳ Ｐゴシック" at 12 pixels; IPA P Gothic has the
// same metrics. Without the explicit fallbacks fontconfig would pick a font of
// other widths (or the fixed-pitch IPAGothic) and the captions would not fit.
QFont DesignFont() {
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPA Pゴシック"), QStringLiteral("IPAexGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

TApplication::~TApplication() {
  mainForm_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  // Once: the locale comes from the environment the program was started in,
  // which nothing can change while it runs.
  separator_ = baroalt::SystemDecimalSeparator();
}

int TApplication::Run() {
  if (mainForm_) {
    mainForm_->show();
    QApplication::exec();
  }
  return 0;
}

void TApplication::ShowException(const baroalt::Exception& error, const QString& field) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (dynamic_cast<const baroalt::EAbort*>(&error) != nullptr) return;  // silent by definition
  ShowBox(Title(), QString::fromStdString(baroalt::WithFullStop(error.Message())), false,
          field.isEmpty() ? QString() : field + QStringLiteral("の欄"));
}

void TApplication::ShowPowerError(const std::string& text) { ShowBox(ExeName(), QString::fromStdString(text), true); }

QString TApplication::ExeName() const { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

QString ApplicationTitle(const QString& fileName) {
  const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
  return name.left(1) + name.mid(1).toLower();
}

QString TApplication::Title() const { return ApplicationTitle(ExeName()); }
