// SPDX-License-Identifier: MIT
#include "baroalt/ui/application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <exception>

#include "baroalt/core/version.h"
#include "baroalt/locale/system_separator.h"
#include "baroalt/ui/tform1.h"

TApplication* Application = nullptr;

namespace {

int& NoArguments(int& argc) {
  argc = argc > 0 ? 1 : 0;
  return argc;
}

// An application-modal box with no owner; the window that was active gets the
// focus back afterwards.
void ShowBox(const QString& title, const QString& text, bool raise) {
  QPointer<QWidget> previous = QApplication::activeWindow();
  QPointer<QWidget> focus = QApplication::focusWidget();
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
  // The text can hold what the user typed: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  if (raise) {
    box.show();
    box.raise();
    box.activateWindow();
  }
  box.exec();
  if (previous) {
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
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/baroalt/icon-32.png")));
}

TApplication::~TApplication() {
  mainForm_.reset();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  separator_ = baroalt::SystemDecimalSeparator();
  qt_.installEventFilter(this);
}

void TApplication::CreateForm() {
  mainForm_ = std::make_unique<TForm1>();
  Form1 = mainForm_.get();
}

int TApplication::Run() {
  if (mainForm_) {
    mainForm_->show();
    QApplication::exec();
  }
  return 0;
}

void TApplication::HandleException() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  try {
    throw;
  } catch (const baroalt::EAbort&) {
    // Silent by definition.
  } catch (const baroalt::Exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(baroalt::Exception(""));
  }
}

void TApplication::ShowException(const baroalt::Exception& error) {
  ShowBox(Title(), QString::fromStdString(baroalt::WithFullStop(error.Message())), false);
}

void TApplication::ShowPowerError(const std::string& text) { ShowBox(ExeName(), QString::fromStdString(text), true); }

QString TApplication::ExeName() const { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

QString ApplicationTitle(const QString& fileName) {
  const QString name = fileName.left(fileName.indexOf(QLatin1Char('.')));
  return name.left(1) + name.mid(1).toLower();
}

QString TApplication::Title() const { return ApplicationTitle(ExeName()); }

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
  // The user changed the regional settings: the next computation uses them.
  if (watched == &qt_ && event->type() == QEvent::LocaleChange) separator_ = baroalt::SystemDecimalSeparator();
  return QObject::eventFilter(watched, event);
}
