// SPDX-License-Identifier: MIT
#include "baroalt/ui/desktop_contrast.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLatin1StringView>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace {

constexpr QLatin1StringView kPortalService("org.freedesktop.portal.Desktop");
constexpr QLatin1StringView kPortalPath("/org/freedesktop/portal/desktop");
constexpr QLatin1StringView kSettings("org.freedesktop.portal.Settings");
constexpr QLatin1StringView kAppearance("org.freedesktop.appearance");
constexpr QLatin1StringView kGnomeA11y("org.gnome.desktop.a11y.interface");
constexpr QLatin1StringView kGnomeInterface("org.gnome.desktop.interface");
// A portal that is not there answers at once; one that is busy starting is
// not waited for long, so that the window still opens promptly.
constexpr int kReadMilliseconds = 1000;

QString ThemeOnly(const QString& name) { return name.section(QLatin1Char(':'), 0, 0); }

bool highContrast = false;
// The theme's palette while the program's own high-contrast one replaces it.
std::optional<QPalette> themePalette;

}  // namespace

QVariant Unwrapped(QVariant value) {
  // Older portals answer Read with a variant inside a variant.
  while (value.userType() == qMetaTypeId<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  return value;
}

bool ContrastSources::High() const {
  const QString theme = ThemeOnly(themeName);
  return portalContrast == 1u || gnomeHighContrast == true ||
         theme.compare(QLatin1String("HighContrast"), Qt::CaseInsensitive) == 0 ||
         theme.compare(QLatin1String("HighContrastInverse"), Qt::CaseInsensitive) == 0;
}

bool ContrastSources::DarkByName() const {
  return ThemeOnly(themeName).endsWith(QLatin1String("Inverse"), Qt::CaseInsensitive) ||
         themeName.section(QLatin1Char(':'), 1).compare(QLatin1String("dark"), Qt::CaseInsensitive) == 0 ||
         ThemeOnly(themeName).endsWith(QLatin1String("-dark"), Qt::CaseInsensitive);
}

bool ContrastSources::Take(const QString& group, const QString& key, const QVariant& value) {
  const QVariant plain = Unwrapped(value);
  if (group == kAppearance && key == QLatin1String("contrast")) {
    bool ok = false;
    const unsigned contrast = plain.toUInt(&ok);
    portalContrast = ok ? std::optional<unsigned>(contrast) : std::nullopt;
    return true;
  }
  if (group == kGnomeA11y && key == QLatin1String("high-contrast")) {
    gnomeHighContrast = plain.isValid() ? std::optional<bool>(plain.toBool()) : std::nullopt;
    return true;
  }
  if (group == kGnomeInterface && key == QLatin1String("gtk-theme")) {
    // GTK_THEME, which the user set for this program, goes before the desktop's theme.
    if (qEnvironmentVariableIsEmpty("GTK_THEME")) themeName = plain.toString();
    return true;
  }
  return false;
}

DesktopContrast::DesktopContrast(QObject* parent) : QObject(parent) {
  sources_.themeName = qEnvironmentVariable("GTK_THEME");
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const std::pair<QLatin1StringView, QLatin1StringView> settings[] = {
      {kAppearance, QLatin1StringView("contrast")},
      {kGnomeA11y, QLatin1StringView("high-contrast")},
      {kGnomeInterface, QLatin1StringView("gtk-theme")}};
  for (const auto& [group, key] : settings) {
    QDBusMessage read = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, QStringLiteral("Read"));
    read << QString(group) << QString(key);
    const QDBusMessage reply = bus.call(read, QDBus::Block, kReadMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
      sources_.Take(group, key, reply.arguments().constFirst());
    } else if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
               reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
      break;  // no portal, or none that answers: nothing more to ask it
    }
  }
  bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
              SLOT(SettingChanged(QString, QString, QDBusVariant)));
}

void DesktopContrast::SettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
  const bool before = sources_.High(), darkBefore = sources_.DarkByName();
  if (sources_.Take(group, key, value.variant()) &&
      (sources_.High() != before || sources_.DarkByName() != darkBefore)) {
    emit Changed();
  }
}

bool HighContrast() { return highContrast; }

QPalette HighContrastPalette(bool dark) {
  const QColor back = dark ? QColor(Qt::black) : QColor(Qt::white);
  const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
  // A deep blue under white text, a bright cyan under black: 10:1 and more.
  const QColor highlight = dark ? QColor(0x00, 0xE0, 0xFF) : QColor(0x00, 0x3A, 0x80);
  const QColor disabled = dark ? QColor(0xA6, 0xA6, 0xA6) : QColor(0x5A, 0x5A, 0x5A);
  QPalette palette(text, back, back, HighContrastEdge(), HighContrastEdge(), text, text, back, back);
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Highlight, highlight);
    palette.setColor(group, QPalette::HighlightedText, back);
    palette.setColor(group, QPalette::AlternateBase, back);
    palette.setColor(group, QPalette::ToolTipBase, back);
    palette.setColor(group, QPalette::ToolTipText, text);
    palette.setColor(group, QPalette::Link, dark ? highlight : text);
    palette.setColor(group, QPalette::PlaceholderText, disabled);
  }
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabled);
  }
  return palette;
}

void UseHighContrast(bool on, bool darkByName) {
  if (on) {
    if (!themePalette) themePalette = QApplication::palette();
    highContrast = true;
    // Light or dark as the theme is.
    QApplication::setPalette(
        HighContrastPalette(darkByName || themePalette->color(QPalette::Window).lightnessF() < 0.5));
  } else if (themePalette) {
    highContrast = false;
    QApplication::setPalette(*std::exchange(themePalette, std::nullopt));
  }
}

QColor HighContrastEdge() {
  // The grey at 4.5:1 from black and from white alike, so that a ring of
  // either beside it stands out from it as well as from the face.
  return {0x76, 0x76, 0x76};
}
