// SPDX-License-Identifier: MIT
#include "baroalt/ui/style.h"

#include "baroalt/ui/desktop_contrast.h"

#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto channel = [](double value) {
      return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
QColor Mixed(const QColor& from, const QColor& towards, double t) {
  return QColor::fromRgbF(static_cast<float>(from.redF() + t * (towards.redF() - from.redF())),
                          static_cast<float>(from.greenF() + t * (towards.greenF() - from.greenF())),
                          static_cast<float>(from.blueF() + t * (towards.blueF() - from.blueF())));
}
}  // namespace

QColor StandingOut(const QColor& from, const QColor& towards, double ratio) {
  for (int step = 0; step <= 64; ++step) {
    const QColor mixed = Mixed(from, towards, step / 64.0);
    if (Contrast(mixed, from) >= ratio) return mixed;
  }
  return towards;
}

Selection SelectionOn(const QColor& field, const QColor& highlight, const QColor& highlightedText) {
  // Above 4.5:1 between the colours, so that the glyphs' cores, which a
  // 12-pixel font never covers whole, still stand out by 4.5:1.
  const double kText = HighContrast() ? 7.5 : 5.2, kFromField = 3.0;
  // Judged as drawn, in 8-bit channels.
  const auto fits = [&](const QColor& background, const QColor& text) {
    return Contrast(QColor(text.rgb()), QColor(background.rgb())) >= kText &&
           Contrast(QColor(background.rgb()), QColor(field.rgb())) >= kFromField;
  };
  const QColor black(Qt::black), white(Qt::white);
  const bool lightText = Contrast(highlightedText, black) > Contrast(highlight, black);
  // From the theme's own colours on, the highlight moved away from the text
  // until both stand out: with the theme's text, then its purest kind; and
  // where a dark field is too light for light text, dark text on a lightened
  // highlight.
  const struct {
    QColor towards, text;
  } tries[] = {{lightText ? black : white, highlightedText},
               {lightText ? black : white, lightText ? white : black},
               {lightText ? white : black, lightText ? black : white}};
  for (const auto& attempt : tries) {
    for (int step = 0; step <= 256; ++step) {
      const QColor background = QColor(Mixed(highlight, attempt.towards, step / 256.0).rgb());
      if (fits(background, attempt.text)) return {background, attempt.text};
    }
  }
  return {highlight, highlightedText};
}

namespace {
// A little above 3:1, so that the ring, the text colour, still stands out
// from the edge it covers on a dark theme, whose range is narrower.
constexpr double kEdgeContrast = 3.2;
constexpr int kRingWidth = 2;

QColor Face(const QPalette& palette) { return palette.color(QPalette::Window); }
}  // namespace

QColor EdgeColour(const QPalette& palette) {
  if (HighContrast()) return HighContrastEdge();
  return StandingOut(Face(palette), palette.color(QPalette::Active, QPalette::WindowText), kEdgeContrast);
}

QColor RingColour(const QPalette& palette) {
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  const bool plain = Contrast(highlight, Face(palette)) >= 4.5 &&
                     Contrast(highlight, palette.color(QPalette::Button)) >= 4.5 &&
                     Contrast(highlight, EdgeColour(palette)) >= 3.0;
  return plain ? highlight : palette.color(QPalette::Active, QPalette::ButtonText);
}

namespace {

// A frame `width` pixels wide just inside `rect`, square and unblended.
void DrawFrame(QPainter* painter, const QRect& rect, const QColor& colour, int width) {
  const QRegion frame = QRegion(rect).subtracted(QRegion(rect.adjusted(width, width, -width, -width)));
  for (const QRect& part : frame) painter->fillRect(part, colour);
}

// The ring round a focused control, else its edge.
void DrawRingOrEdge(QPainter* painter, const QStyleOption& option) {
  if (option.state & QStyle::State_HasFocus) {
    DrawFrame(painter, option.rect, RingColour(option.palette), kRingWidth);
  } else {
    DrawFrame(painter, option.rect, EdgeColour(option.palette), 1);
  }
}

class ShownStyle final : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_FrameFocusRect:
        // A check box's or radio button's focus, round its caption.
        DrawFrame(painter, option->rect, RingColour(option->palette), kRingWidth);
        return;
      case PE_IndicatorCheckBox:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (option->state & State_Enabled) DrawFrame(painter, option->rect, EdgeColour(option->palette), 1);
        return;
      case PE_IndicatorRadioButton:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // Its thin circle is smoothed, which takes off some of the edge's
        // contrast: in high contrast it is drawn in the text's colour.
        if (option->state & State_Enabled) {
          DrawCircle(painter, option->rect,
                     HighContrast() ? option->palette.color(QPalette::Active, QPalette::WindowText)
                                    : EdgeColour(option->palette));
        }
        return;
      case PE_FrameLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        DrawRingOrEdge(painter, *option);
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_PushButton) {
      // The base style's own focus only after a Tab; the ring whenever focused.
      QProxyStyle::drawControl(element, option, painter, widget);
      DrawRingOrEdge(painter, *option);
      return;
    }
    if (element == CE_CheckBox || element == CE_RadioButton) {
      // The focus drawn whether it came by keyboard or not.
      if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        QStyleOptionButton shown = *button;
        if (shown.state & State_HasFocus) shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  static void DrawCircle(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 1.5));
    const qreal radius = (std::min(rect.width(), rect.height()) - 1.5) / 2.0;
    painter->drawEllipse(QRectF(rect).center(), radius, radius);
    painter->restore();
  }
};

}  // namespace

QStyle* NewShownStyle() { return new ShownStyle(); }
