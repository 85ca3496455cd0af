// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QDBusVariant>
#include <QVariant>
#include <optional>

// What the desktop's sources say about contrast, each as far as it was read.
struct ContrastSources {
  // The settings portal's org.freedesktop.appearance contrast: 1 asks for high contrast.
  std::optional<unsigned> portalContrast;
  // GNOME's org.gnome.desktop.a11y.interface high-contrast.
  std::optional<bool> gnomeHighContrast;
  // The GTK theme's name, as GTK_THEME or GNOME's gtk-theme gives it ("HighContrastInverse", "Adwaita:dark").
  QString themeName;

  // High contrast when any source asks for it.
  bool High() const;
  // The theme names itself dark (an inverse or ":dark" theme); otherwise the
  // theme's own colours tell.
  bool DarkByName() const;
  // Takes in one setting as the portal names it; false if it is none of these.
  bool Take(const QString& group, const QString& key, const QVariant& value);
};

// The desktop's wish for contrast: read once as the program starts, then
// followed through the settings portal's SettingChanged while it runs.
class DesktopContrast final : public QObject {
  Q_OBJECT

 public:
  explicit DesktopContrast(QObject* parent);
  const ContrastSources& Sources() const { return sources_; }

 signals:
  void Changed();

 private slots:
  void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

 private:
  ContrastSources sources_;
};

// A value as D-Bus delivers it, with the variants it is wrapped in taken off.
QVariant Unwrapped(QVariant value);

// Whether the program's own high-contrast colours are in use.
bool HighContrast();
// Puts the program's own high-contrast palette in place of the theme's
// (`on`), or the theme's back: dark when the theme's name says so or its
// colours are dark, else light. The theme's palette is the application's
// palette when this is first switched on.
void UseHighContrast(bool on, bool darkByName);
// That palette: text and selected text at 7:1 or more on their background,
// the disabled text at 4.5:1.
QPalette HighContrastPalette(bool dark);
// The edge of every control in high contrast, 4.5:1 from the face.
QColor HighContrastEdge();
