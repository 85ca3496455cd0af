// SPDX-License-Identifier: MIT
#include "baroalt/ui/accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>
#include <QGroupBox>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace {

constexpr const char* kControllerProperty = "baroalt_controller";
constexpr const char* kFieldMenuProperty = "baroalt_field_menu";

QWidget* ControllerOf(const QWidget* field) {
  return qobject_cast<QWidget*>(field->property(kControllerProperty).value<QObject*>());
}

// A caption as said: without the marks of its keyboard mnemonic.
QString WithoutMnemonic(const QString& caption) { return QString(caption).remove(QLatin1Char('&')); }

// Where Qt's device-independent pixels lie on the screen, in the screen's
// own pixels, which readers and magnifiers measure in. Qt's bridge hands on
// what the interfaces say, and Qt's interfaces say where the widget is in
// device-independent pixels: at a scale factor other than 1 (the desktop's
// larger text, QT_SCALE_FACTOR) every control would be reported too near the
// screen's corner and too small. Qt keeps a screen's origin where it is and
// scales from there.
qreal ScaleOf(const QWidget* widget) {
  const QWindow* window = widget->window()->windowHandle();
  return window ? window->devicePixelRatio() : widget->devicePixelRatioF();
}

QRect OnScreen(const QRect& logical, const QWidget* widget) {
  const qreal scale = ScaleOf(widget);
  if (!logical.isValid() || scale == 1.0) return logical;
  const QPointF origin = widget->screen()->geometry().topLeft();
  const QPointF topLeft = origin + (QPointF(logical.topLeft()) - origin) * scale;
  return {topLeft.toPoint(), (QSizeF(logical.size()) * scale).toSize()};
}

QPoint FromScreen(const QPoint& native, const QWidget* widget) {
  const qreal scale = ScaleOf(widget);
  if (scale == 1.0) return native;
  const QPointF origin = widget->screen()->geometry().topLeft();
  return (origin + (QPointF(native) - origin) / scale).toPoint();
}

// A widget where it is on the screen. Its children are found by the same
// measure (each of the program's interfaces is placed so).
class PlacedWidget : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QRect rect() const override { return OnScreen(QAccessibleWidget::rect(), widget()); }
};

// A text without attributes as one run: the whole text, for any offset in it.
QString OneRun(int offset, int count, int* startOffset, int* endOffset) {
  const bool inside = offset >= 0 && offset <= count;
  *startOffset = inside ? 0 : -1;
  *endOffset = inside ? count : -1;
  return {};
}

// A line edit as screen readers read it. Qt's own answers the text-attribute
// query with an empty run (Qt 6.4), and a reader that clips the line by that
// run drops the value's last character: "3000" is heard as "300". Here the
// one run of a field without attributes covers its whole text.
class FieldAccessible final : public PlacedWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(QLineEdit* edit) : PlacedWidget(edit, QAccessible::EditableText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind == QAccessible::Value) {
      replaceText(0, characterCount(), text);
    } else {
      QAccessibleWidget::setText(kind, text);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Edit()->isReadOnly();
    // Nobody can type into a disabled field.
    state.editable = !Edit()->isReadOnly() && Edit()->isEnabled();
    state.selectableText = true;
    return state;
  }

  // The check box that enables the field, if any, controls it.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override {
    auto relations = QAccessibleWidget::relations(match);
    if (match & QAccessible::Controller) {
      if (QWidget* box = ControllerOf(Edit())) {
        relations.append({QAccessible::queryAccessibleInterface(box), QAccessible::Controller});
      }
    }
    return relations;
  }

  // The edit's selection, one at most, and its caret.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
  }
  int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) Edit()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return Edit()->cursorPosition(); }
  void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    return startOffset > endOffset ? QString() : Edit()->text().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

  // Measured from the caret, which the edit places; the rest of the line is
  // laid out in the edit's font from there.
  QRect characterRect(int offset) const override {
    const QLineEdit* edit = Edit();
    const QString text = edit->text();
    if (offset < 0 || offset >= text.size()) return {};
    // The caret's line runs down the middle of the rectangle the field gives
    // for it, which is wider, for scrolling.
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit->font());
    const int x = caret.x() + caret.width() / 2 + metrics.horizontalAdvance(text.left(offset)) -
                  metrics.horizontalAdvance(text.left(edit->cursorPosition()));
    return OnScreen({edit->mapToGlobal(QPoint(x, caret.y())),
                     QSize(metrics.horizontalAdvance(text.mid(offset, 1)), caret.height())},
                    edit);
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(FromScreen(point, Edit())));
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
  }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    return OneRun(offset, characterCount(), startOffset, endOffset);
  }

  // Editing, as the user could: never a read-only or disabled field.
  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    QLineEdit* edit = Edit();
    if (edit->isReadOnly() || !edit->isEnabled()) return;
    const QString old = edit->text();
    const auto start = std::clamp<qsizetype>(startOffset, 0, old.size());
    const auto end = std::clamp<qsizetype>(endOffset, start, old.size());
    edit->setText(old.left(start) + text + old.mid(end));
  }

 private:
  QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// An error box, whose text is also the alert's own text. Orca 48 reads an
// alert's description unless it comes to the alert from nowhere (the box
// before it has just closed), and then reads the alert's text; Orca 43 reads
// the alert's text first. The text is the description, which says the
// message and which field it is about.
class AlertAccessible final : public PlacedWidget, public QAccessibleTextInterface {
 public:
  explicit AlertAccessible(QWidget* box) : PlacedWidget(box, QAccessible::AlertMessage) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }

  QString text(int startOffset, int endOffset) const override {
    const QString said = Said();
    const auto start = std::clamp<qsizetype>(startOffset, 0, said.size());
    const auto end = std::clamp<qsizetype>(endOffset < 0 ? said.size() : endOffset, start, said.size());
    return said.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Said().size()); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    return OneRun(offset, characterCount(), startOffset, endOffset);
  }
  // Nothing in it to select, point at or move to.
  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}

 private:
  QString Said() const { return widget()->accessibleDescription(); }
};

// A group box named by its caption. Its radio buttons sit in one nameless
// holder, and the group is said to be labelled by that holder: Orca 48 then
// takes the group for layout and says the caption once, as the buttons' group,
// rather than also as a panel entered (Qt cannot tell it that the buttons are
// one group). Orca 43 takes no such group for layout and says it as the panel.
class GroupAccessible final : public PlacedWidget {
 public:
  explicit GroupAccessible(QGroupBox* group) : PlacedWidget(group, QAccessible::Grouping) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return WithoutMnemonic(static_cast<QGroupBox*>(widget())->title());
    }
    return QAccessibleWidget::text(kind);
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override {
    auto relations = QAccessibleWidget::relations(match);
    const QWidgetList inside = widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : inside) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child);
      if (!iface) continue;
      if (match & QAccessible::Labelled) relations.append({iface, QAccessible::Labelled});
      if ((match & QAccessible::Label) && inside.size() == 1 && iface->role() == QAccessible::Client) {
        relations.append({iface, QAccessible::Label});
      }
    }
    return relations;
  }
};

// A plain holder inside a group box, without a name. Qt would name it by the
// group's caption, and screen readers would then take the group, which has one
// child of its own name, for layout and never say its caption.
class HolderAccessible final : public PlacedWidget {
 public:
  explicit HolderAccessible(QWidget* holder) : PlacedWidget(holder, QAccessible::Client) {}
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? widget()->accessibleName() : QAccessibleWidget::text(kind);
  }
};

// A radio button as Qt's own interface gives it, checkable and pressable.
class RadioAccessible final : public PlacedWidget {
 public:
  explicit RadioAccessible(QRadioButton* button) : PlacedWidget(button, QAccessible::RadioButton) {
    addControllingSignal(QStringLiteral("toggled(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? WithoutMnemonic(Button()->text()) : name;
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button()->isChecked();
    return state;
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      Button()->click();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// An item of a field's menu. Qt's own gives screen readers its shortcut as
// a key binding they take for a mnemonic and do not say; here it is the
// accelerator ("mnemonic;path;accelerator"), said after the item's name.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  bool isValid() const override { return action_ && menu_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    if (!isValid()) return {};
    if (kind == QAccessible::Name) return WithoutMnemonic(action_->text());
    if (kind == QAccessible::Accelerator) return action_->shortcut().toString(QKeySequence::NativeText);
    return {};
  }
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect area = menu_->actionGeometry(action_);
    return OnScreen({menu_->mapToGlobal(area.topLeft()), area.size()}, menu_);
  }
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    state.disabled = !action_->isEnabled();
    state.invisible = !action_->isVisible();
    state.focusable = !action_->isSeparator();
    state.focused = menu_->activeAction() == action_;
    state.selected = state.focused;
    return state;
  }

  QStringList actionNames() const override {
    return action_ && action_->isEnabled() && !action_->isSeparator() ? QStringList{pressAction()} : QStringList();
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && action_ && action_->isEnabled()) {
      if (menu_) menu_->close();
      action_->trigger();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override {
    const QString accelerator = text(QAccessible::Accelerator);
    return accelerator.isEmpty() ? QStringList() : QStringList{QString(), QString(), accelerator};
  }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

// A field's menu, said to stand in the field's window rather than on its own
// beside it: a reader that goes back from the menu to the field then stays
// in the window it was in, and does not say the window's title again.
class FieldMenuAccessible final : public PlacedWidget {
 public:
  explicit FieldMenuAccessible(QMenu* menu) : PlacedWidget(menu, QAccessible::PopupMenu) {}

  QAccessibleInterface* parent() const override {
    QWidget* field = widget()->parentWidget();
    return QAccessible::queryAccessibleInterface(field ? field->window() : nullptr);
  }
  int childCount() const override { return static_cast<int>(Menu()->actions().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QAction*> actions = Menu()->actions();
    return index >= 0 && index < actions.size() ? QAccessible::queryAccessibleInterface(actions.at(index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(Menu()->actions().indexOf(qobject_cast<QAction*>(child->object()))) : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAction* action = Menu()->actionAt(Menu()->mapFromGlobal(FromScreen(QPoint(x, y), Menu())));
    return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    QAction* active = Menu()->activeAction();
    return active ? QAccessible::queryAccessibleInterface(active) : nullptr;
  }

 private:
  QMenu* Menu() const { return static_cast<QMenu*>(widget()); }
};

// A push button or a check box as Qt's own interface gives it, where it is on
// the screen.
class ButtonAccessible final : public PlacedWidget {
 public:
  explicit ButtonAccessible(QAbstractButton* button)
      : PlacedWidget(button, qobject_cast<QCheckBox*>(button) ? QAccessible::CheckBox : QAccessible::PushButton) {
    addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return WithoutMnemonic(Button()->text());
    return PlacedWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = PlacedWidget::state();
    const auto* push = qobject_cast<QPushButton*>(Button());
    const auto* check = qobject_cast<QCheckBox*>(Button());
    state.pressed = Button()->isDown();
    state.defaultButton = push && push->isDefault();
    state.checkable = Button()->isCheckable();
    state.checked = Button()->isChecked();
    state.checkStateMixed = check && check->checkState() == Qt::PartiallyChecked;
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << (Button()->isCheckable() ? toggleAction() : pressAction());
    return names + PlacedWidget::actionNames();
  }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == pressAction() || name == toggleAction()) {
      Button()->click();
    } else {
      PlacedWidget::doAction(name);
    }
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A caption, or the picture of a box's icon, as Qt's own interface gives it;
// a caption with a buddy labels it.
class LabelAccessible final : public PlacedWidget {
 public:
  explicit LabelAccessible(QLabel* label)
      : PlacedWidget(label, label->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      const QLabel* label = Label();
      QString shown = label->text();
      if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown))) {
        QTextDocument document;
        document.setHtml(shown);
        shown = document.toPlainText();
      }
      return label->textFormat() == Qt::PlainText ? shown : WithoutMnemonic(shown);
    }
    return PlacedWidget::text(kind);
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override {
    auto relations = PlacedWidget::relations(match);
    if ((match & QAccessible::Labelled) && Label()->buddy()) {
      relations.append({QAccessible::queryAccessibleInterface(Label()->buddy()), QAccessible::Labelled});
    }
    return relations;
  }

 private:
  QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

// A notification of the application's, in none of its windows.
class AnnouncerAccessible final : public QAccessibleObject {
 public:
  explicit AnnouncerAccessible(Announcer* announcer) : QAccessibleObject(announcer) {}
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? static_cast<const Announcer*>(object())->Text() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
};

QAccessibleInterface* OwnInterfaces(const QString& className, QObject* object) {
  if (className == QLatin1String("QPushButton") || className == QLatin1String("QCheckBox")) {
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return new ButtonAccessible(button);
  } else if (className == QLatin1String("QLabel")) {
    if (auto* label = qobject_cast<QLabel*>(object)) return new LabelAccessible(label);
  } else if (className == QLatin1String("QDialog")) {
    if (auto* dialog = qobject_cast<QWidget*>(object)) return new PlacedWidget(dialog, QAccessible::Dialog);
  } else if (className == QLatin1String("QDialogButtonBox")) {
    if (auto* buttons = qobject_cast<QWidget*>(object)) return new PlacedWidget(buttons, QAccessible::Grouping);
  } else if (className == QLatin1String("QLineEdit")) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) return new FieldAccessible(edit);
  } else if (className == QLatin1String("QMessageBox")) {
    if (auto* box = qobject_cast<QMessageBox*>(object)) return new AlertAccessible(box);
  } else if (className == QLatin1String("QWidget")) {
    auto* holder = qobject_cast<QWidget*>(object);
    if (holder && !holder->isWindow() && qobject_cast<QGroupBox*>(holder->parentWidget())) {
      return new HolderAccessible(holder);
    }
  } else if (className == QLatin1String("QGroupBox")) {
    if (auto* group = qobject_cast<QGroupBox*>(object)) return new GroupAccessible(group);
  } else if (className == QLatin1String("QRadioButton")) {
    if (auto* button = qobject_cast<QRadioButton*>(object)) return new RadioAccessible(button);
  } else if (className == QLatin1String("QMenu")) {
    // A field's own menu, which the field creates as its child.
    auto* menu = qobject_cast<QMenu*>(object);
    if (menu && qobject_cast<QLineEdit*>(menu->parentWidget())) return new FieldMenuAccessible(menu);
  } else if (className == QLatin1String("QAction")) {
    // Only the items of a field's menu, which the window marks.
    if (auto* action = qobject_cast<QAction*>(object)) {
      for (QObject* holder : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (menu && menu->property(kFieldMenuProperty).toBool()) return new MenuItemAccessible(action, menu);
      }
    }
  } else if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    if (auto* announcer = qobject_cast<Announcer*>(object)) return new AnnouncerAccessible(announcer);
  }
  return nullptr;
}

// A field's selection and caret are told only while it has the focus that
// screen readers know of. Qt selects a field's text before it tells of the
// focus, and clears the selection after the focus has gone, so a reader would
// say the value twice on the way in ("0 selected") and "Text unselected" on
// the way out.
QPointer<QObject> toldFocus;
// The field the program is writing (the result, say, where Enter computes).
// The selection its writing clears is not the user's doing: told as Qt tells
// it, before the new text, a reader says "Text unselected" before the result.
// The new text is told first, as inserted before the old is removed (told the
// other way round, the removal of the whole selected value is taken for the
// user deleting it: "Selection deleted"), and the selection only then, when
// readers that keep it have learnt from the text that nothing is selected.
// The caret the writing places is not told.
QPointer<QObject> written;
bool selectionHeld = false;

void PassOn(QAccessibleEvent* event);

void TellReaders(QAccessibleEvent* event) {
  const QAccessible::Event type = event->type();
  QObject* object = event->object();
  if (type == QAccessible::Focus) toldFocus = object;
  const bool field = qobject_cast<QLineEdit*>(object) != nullptr;
  const bool focused = object == toldFocus.data() && object == QApplication::focusWidget();
  const bool userMoves = type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved;
  if (field && type == QAccessible::TextSelectionChanged && focused && object == written.data()) {
    selectionHeld = true;
    return;
  }
  if (field && userMoves && (!focused || object == written.data())) return;
  if (field && focused && object == written.data() && type == QAccessible::TextUpdated) {
    const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
    const int at = update->changePosition();
    if (!update->textInserted().isEmpty()) {
      QAccessibleTextInsertEvent inserted(object, at, update->textInserted());
      PassOn(&inserted);
    }
    if (!update->textRemoved().isEmpty()) {
      QAccessibleTextRemoveEvent removed(object, at + static_cast<int>(update->textInserted().size()),
                                         update->textRemoved());
      PassOn(&removed);
    }
    return;
  }
  PassOn(event);
}

// To the platform's bridge, which Qt calls when no handler is installed.
void PassOn(QAccessibleEvent* event) {
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(TellReaders);
}

}  // namespace

void InstallAccessibleInterfaces() {
  static const bool installed = [] {
    // Asked before the ones Qt installed with the application object.
    QAccessible::installFactory(OwnInterfaces);
    QAccessible::installUpdateHandler(TellReaders);
    return true;
  }();
  (void)installed;
}

void WriteField(QLineEdit* field, const QString& text) {
  written = field;
  selectionHeld = false;
  field->setText(text);
  // Qt leaves the caret at the end, which shows a long text's tail alone.
  if (!TextFits(field)) field->setCursorPosition(0);
  written = nullptr;
  if (std::exchange(selectionHeld, false)) {
    QAccessibleTextSelectionEvent selection(field, field->selectionStart(), field->selectionEnd());
    selection.setCursorPosition(field->cursorPosition());
    QAccessible::updateAccessibility(&selection);
  }
}

// As the field lays its line out: the contents' width less the text margins
// and the two pixels either side, against the text, its caret and any glyph
// reaching beyond its advance.
bool TextFits(const QLineEdit* field) {
  QStyleOptionFrame frame;
  frame.initFrom(field);
  frame.rect = field->rect();
  frame.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
  frame.midLineWidth = 0;
  frame.state |= QStyle::State_Sunken;
  const QRect contents =
      field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field).marginsRemoved(field->textMargins());
  const QFontMetrics metrics(field->font());
  const int needed = metrics.horizontalAdvance(field->displayText()) + 1 + std::max(0, -metrics.minLeftBearing()) +
                     std::max(0, -metrics.minRightBearing());
  return needed <= contents.width() - 2 * 2;
}

void MarkFieldMenu(QMenu* menu) { menu->setProperty(kFieldMenuProperty, true); }

void SetController(QWidget* field, QAbstractButton* box) {
  field->setProperty(kControllerProperty, QVariant::fromValue(static_cast<QObject*>(box)));
}

Announcer::Announcer(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("baroalt_announcer")); }

// Each showing is a new notification, so the same text twice is heard twice.
void Announcer::Announce(const QString& text) {
  text_ = text;
  // Orca 48 keeps an object's name until told it changed, and would say the
  // text before this one.
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  emit Announced(text);
}
