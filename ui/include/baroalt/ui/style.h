// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

class QStyle;

// WCAG's contrast ratio of two colours.
double Contrast(const QColor& a, const QColor& b);

// The colour on the way from `from` to `towards` nearest to `from` that stands
// out from it by `ratio`, or `towards` if none does.
QColor StandingOut(const QColor& from, const QColor& towards, double ratio);

// A field's selected text and the background it is drawn on.
struct Selection {
  QColor background;
  QColor text;
};

// The selection on a field whose background is `field`: the theme's colours
// where its text stands out from them plainly (its glyphs' cores by 4.5:1, by
// 7:1 in high contrast) and
// they from the field by 3:1, else the theme's highlight deepened or lightened
// until both do.
Selection SelectionOn(const QColor& field, const QColor& highlight, const QColor& highlightedText);

// The line that gives every control its edge, at 3:1 or more against the
// window's face (4.5:1 in high contrast).
QColor EdgeColour(const QPalette& palette);

// The focus ring of every control: the theme's highlight where it stands out
// plainly from the face and from the edge it covers, else the text colour.
QColor RingColour(const QPalette& palette);

// The application's style: the theme's, with every control's edge and its
// focus shown at those contrasts, the focus from the start, not only after a
// Tab. The application owns it once set.
QStyle* NewShownStyle();
