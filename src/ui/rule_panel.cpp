/*
 * Builds the tabbed panel where the renaming rules are set, one page per rule kind, and turns what
 * its controls hold into a core::RuleInputs value through ReadInputs. Each page builder creates
 * its controls through the Add helpers and Place, which only record a wanted rectangle per control
 * in placements_. ApplyGeometry later sets every control's geometry from those records, once after
 * the texts are translated and again on each font or style change. Control handlers enable or grey
 * the controls that depend on them and end in RequestPreview, which emits PreviewRequested unless
 * muted_ is set. ReadInputs casts the current tab index straight to core::RuleTab, so the tabs
 * must be added in that enum's order.
 */
#include "ui/rule_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <algorithm>

#include "ui/byte_limit.h"
#include "ui/date_page.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/list_page.h"
#include "ui/number_box.h"
#include "ui/qt_text.h"
#include "ui/script_conversion_names.h"

namespace {

// The places of the controls count from the top of the tab control; its row of
// tabs is this tall, and the tab bar is kept to that height so that the pages keep
// the room they were laid out for.
constexpr int kTabsHeight = 21;

// Grey marks the captions and labels of controls that take no input; black marks active ones.
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);

// Byte cap for the MP3 naming rule box, given to its ByteLimitValidator.
constexpr int kMp3RuleMaxBytes = 50;

// Tab bar that keeps every tab at least kTabsHeight high and lets it grow only when the font needs
// more.
class PanelTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    // For example, a font 15 high gives max(21, 19) = 21, while one 19 high gives 23, and the bar
    // then grows past the height the pages were laid out for.
    size.setHeight(std::max(kTabsHeight, fontMetrics().height() + 4));
    return size;
  }
};

// A group box drawn with its caption sitting on the top line of its frame, as the
// places of the controls inside assume; the frame starts halfway down the caption.
class PanelGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The caption's rectangle starts 6 pixels in and is 4 pixels wider than its text; clipping it
    // out keeps the frame line from crossing the letters.
    QRect titleRect;
    if (!title().isEmpty()) {
      titleRect = QRect(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
      painter.setClipRegion(QRegion(rect()).subtracted(titleRect));
    }
    // The style's own frame leaves a whole caption's height above it, so draw it here.
    painter.setPen(palette().color(QPalette::Window).darker(140));
    // The top edge sits at half the font height, so the line runs through the middle of the
    // caption; the right and bottom edges are pulled in by 1 so they fall inside the widget.
    painter.drawRect(rect().adjusted(0, metrics.height() / 2, -1, -1));
    if (!titleRect.isNull()) {
      // Clipping is lifted only for the caption, which is drawn with the WindowText role that
      // SetTextColour changes, so a greyed group shows a grey caption; isEnabled lets the style
      // draw a disabled one.
      painter.setClipping(false);
      style()->drawItemText(&painter, titleRect, Qt::AlignCenter, palette(), isEnabled(), title(),
                            QPalette::WindowText);
    }
  }
};

// Only the WindowText role changes, which labels and PanelGroupBox captions draw their text with;
// every other role keeps the widget's palette.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

// The width a label, radio button or check box needs to show all of its text.
int TextWidth(QWidget* widget) {
  QStyle* style = widget->style();
  // A label needs just the advance of its text.
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return label->fontMetrics().horizontalAdvance(label->text());
  }
  auto* button = qobject_cast<QAbstractButton*>(widget);
  // Anything that is neither a label nor a button needs no width of its own.
  if (!button) return 0;
  const int textWidth = button->fontMetrics().horizontalAdvance(button->text()) + 1;
  // A radio button adds its indicator and the gap before the text: with an indicator 13 wide, a
  // gap of 4 and text 40 wide, it needs 13 + 4 + 41 = 58.
  if (qobject_cast<QRadioButton*>(widget)) {
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget) + textWidth;
  }
  // Any other button is measured as a check box; through ApplyGeometry only check boxes reach this
  // line.
  return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) + textWidth;
}

// The height a text control needs: the font's line, or the style's indicator when that is taller;
// labels get the font height alone.
int TextHeight(QWidget* widget) {
  int height = widget->fontMetrics().height();
  QStyle* style = widget->style();
  if (qobject_cast<QRadioButton*>(widget)) {
    height =
        std::max(height, style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, widget));
  } else if (qobject_cast<QCheckBox*>(widget)) {
    height = std::max(height, style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget));
  }
  return height;
}

// The font's line is taller than these boxes, and the room it has to give up is the
// empty space above the letters: the line moves up until its descent fits.
void FitTextLine(QLineEdit* edit) {
  // Fills a frame option for the edit's current rectangle and frame, so the style can report the
  // contents rectangle it leaves for the text.
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  option.midLineWidth = 0;
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const int excess = edit->fontMetrics().height() - contents.height();
  QMargins margins = edit->textMargins();
  // The box centres its line in what the margins leave, so raising the top by
  // excess + 1 puts the bottom of the line on the bottom of the contents.
  margins.setTop(excess > 0 ? -(excess + 1) : 0);
  // The bottom margin is always 0, while the left and right margins keep whatever the edit had.
  margins.setBottom(0);
  edit->setTextMargins(margins);
}

// Every group box comes from here, so all of them draw through PanelGroupBox; an empty title
// leaves a plain frame with no gap in its top line.
QGroupBox* AddGroup(QWidget* parent, const QString& name, const QString& title) {
  auto* group = new PanelGroupBox(title, parent);
  group->setObjectName(name);
  return group;
}

// The name of the tag field of a code of the MP3 rule, #1 to #6.
QString FieldName(int code) {
  // code must lie in 1 to 6, since code - 1 indexes the six names; the chosen name is passed
  // through Tr for display.
  static const char* const kFieldNames[] = {"艺术家", "歌曲名", "专辑", "音轨", "年代", "流派"};
  return Tr(kFieldNames[code - 1]);
}

// The naming rule with each code replaced by the name of its field, for display only.
QString ReferenceText(QString rule) {
  // Codes are replaced in order from #1, so "#1-#3-#2" becomes the names of fields 1, 3 and 2
  // joined by hyphens, while "#12" loses its "#1" first and keeps the trailing "2".
  for (int code = 1; code <= 6; ++code) {
    rule.replace(QStringLiteral("#") + QString::number(code), FieldName(code));
  }
  return rule;
}

// Three radio buttons are read through two of them: when neither the name nor the extension button
// is checked, the scope is Both.
core::Scope ScopeOf(const QRadioButton* name, const QRadioButton* extension) {
  if (name->isChecked()) return core::Scope::Name;
  if (extension->isChecked()) return core::Scope::Extension;
  return core::Scope::Both;
}

core::LetterCase CaseOf(const std::array<QRadioButton*, 4>& radios) {
  // Same order as the radio buttons built by BuildCasePage: index 0 all upper, 1 all lower, 2
  // first letter upper, 3 first letter lower.
  static constexpr std::array<core::LetterCase, 4> kCases = {
      core::LetterCase::AllUpper, core::LetterCase::AllLower, core::LetterCase::FirstUpper,
      core::LetterCase::FirstLower};
  for (std::size_t i = 0; i < radios.size(); ++i) {
    if (radios[i]->isChecked()) return kCases[i];
  }
  // With no radio button checked, the first case is returned.
  return core::LetterCase::AllUpper;
}

}  // namespace

// Pages are added in tab order: general, replace, insert, case, MP3, Chinese, date, list;
// ReadInputs depends on this order matching core::RuleTab.
RulePanel::RulePanel(QWidget* parent, Dialogs* dialogs) : QTabWidget(parent) {
  setObjectName(QStringLiteral("选择夹"));
  setTabBar(new PanelTabBar(this));
  BuildGeneralPage();
  BuildReplacePage();
  BuildInsertPage();
  BuildCasePage();
  BuildMp3Page();
  BuildChinesePage();
  datePage_ = new DatePage(this);
  addTab(datePage_, QStringLiteral("拍摄日期"));
  connect(datePage_, &DatePage::Changed, this, &RulePanel::RequestPreview);
  // Without dialogs from the caller, the panel makes its own and keeps it in ownDialogs_ for as
  // long as the panel lives; the list page is built with whichever object is used.
  if (!dialogs) {
    ownDialogs_ = std::make_unique<QtDialogs>();
    dialogs = ownDialogs_.get();
  }
  listPage_ = new ListPage(*dialogs, this);
  addTab(listPage_, QStringLiteral("名称列表"));
  connect(listPage_, &ListPage::Changed, this, &RulePanel::RequestPreview);
  // Before the geometry, which fits the places to the texts shown.
  TranslateTexts(this);
  ApplyGeometry();
  // The current-tab link is made after this line, so building the pages and selecting the first
  // tab raise no preview.
  setCurrentIndex(static_cast<int>(core::RuleTab::General));
  connect(this, &QTabWidget::currentChanged, this, &RulePanel::RequestPreview);
}

RulePanel::~RulePanel() {
  // The tab widget's own destructor tears down pages and boxes, whose signals would
  // reach handlers of a panel that no longer exists.
  for (QObject* child : findChildren<QObject*>())
    QObject::disconnect(child, nullptr, this, nullptr);
  // The panel's own link from currentChanged to RequestPreview is cut as well.
  QObject::disconnect(this, nullptr, this, nullptr);
}

// Each page is a plain widget owned by the tab widget and added as the next tab.
QWidget* RulePanel::AddPage(const QString& caption) {
  auto* page = new QWidget(this);
  addTab(page, caption);
  return page;
}

// Stores the wanted rectangle without applying it. Page coordinates count from the top of the tab
// control, so y moves up by kTabsHeight: {6, 32, 45, 12} lands at y 11 on the page, while controls
// inside a group box pass onPage false and keep their numbers.
void RulePanel::Place(QWidget* widget, QRect rect, bool onPage) {
  if (onPage) rect.translate(0, -kTabsHeight);
  // Only labels, radio buttons and check boxes may grow to fit their text in ApplyGeometry; edits,
  // push buttons, frames and combo boxes keep their planned size.
  const bool fitText = qobject_cast<QLabel*>(widget) || qobject_cast<QRadioButton*>(widget) ||
                       qobject_cast<QCheckBox*>(widget);
  placements_.push_back({widget, rect, fitText});
}

// Labels are left aligned, vertically centred in their rectangle, and drawn black until a group
// greys them.
QLabel* RulePanel::AddLabel(const Spot& spot, const QString& name, const QString& caption) {
  auto* label = new QLabel(caption, spot.Parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetTextColour(label, kBlack);
  Place(label, spot.Rect, spot.OnPage);
  return label;
}

// onClick is optional; without it, a click on the button raises no preview on its own.
QRadioButton* RulePanel::AddRadio(const Spot& spot, const QString& name, const QString& caption,
                                  Handler onClick) {
  auto* radio = new QRadioButton(caption, spot.Parent);
  radio->setObjectName(name);
  if (onClick) connect(radio, &QRadioButton::clicked, this, onClick);
  Place(radio, spot.Rect, spot.OnPage);
  return radio;
}

// Only a given handler is connected to textChanged; an edit built without one requests no preview
// by itself.
QLineEdit* RulePanel::AddEdit(const Spot& spot, const QString& name, Handler onText) {
  auto* edit = new QLineEdit(spot.Parent);
  edit->setObjectName(name);
  if (onText) connect(edit, &QLineEdit::textChanged, this, onText);
  Place(edit, spot.Rect, spot.OnPage);
  return edit;
}

// DigitsOnly chooses digits-only input, otherwise signed integers; MaxBytes and the spin limits go
// straight to NumberBox.
NumberBox* RulePanel::AddNumberBox(const Spot& spot, const QString& name,
                                   const NumberBoxOptions& options) {
  auto* box =
      new NumberBox(options.DigitsOnly ? NumberBox::Input::Digits : NumberBox::Input::SignedInteger,
                    options.MaxBytes, options.SpinMin, options.SpinMax, spot.Parent);
  box->setObjectName(name);
  box->setText(options.Initial);
  // The normal range is optional, and its bounds are narrowed to int.
  if (options.Normal) {
    box->SetNormalRange(static_cast<int>(options.Normal->Min),
                        static_cast<int>(options.Normal->Max));
  }
  // Unlike plain edits, every number box requests a preview on each change of its text.
  connect(box, &QLineEdit::textChanged, this, &RulePanel::RequestPreview);
  Place(box, spot.Rect, spot.OnPage);
  return box;
}

// Works from the stored rectangles each time, so repeated calls after font changes never pile
// growth on growth.
void RulePanel::ApplyGeometry() {
  for (const Placement& placement : placements_) {
    QRect rect = placement.rect;
    if (placement.fitText) {
      // Width only grows: a label planned 45 wide whose text needs 52 gets 52, while one that
      // needs 30 stays 45.
      rect.setWidth(std::max(rect.width(), TextWidth(placement.widget)));
      // Grow about the same centre line, by an even amount so it stays centred.
      int grow = TextHeight(placement.widget) - rect.height();
      if (grow > 0) {
        // For example, a rectangle 12 high for text 17 high: a growth of 5 rounds to 6, and the
        // rectangle gains 3 above and 3 below, 18 in all, about the same centre.
        grow += grow % 2;
        rect.adjust(0, -grow / 2, 0, grow / 2);
      }
    }
    placement.widget->setGeometry(rect);
    // Line edits, number boxes included, refit their text line once their final size is set.
    if (auto* edit = qobject_cast<QLineEdit*>(placement.widget)) FitTextLine(edit);
  }
}

// The base handling runs first; a font or style change alters text sizes and style metrics, so
// every placement is applied again.
void RulePanel::changeEvent(QEvent* event) {
  QTabWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ApplyGeometry();
  }
}

void RulePanel::BuildGeneralPage() {
  QWidget* page = AddPage(QStringLiteral("常规"));
  AddLabel({page, {6, 32, 45, 12}, true}, QStringLiteral("标签13"), QStringLiteral("作用于："));
  QGroupBox* scope = AddGroup(page, QStringLiteral("分组框3"), QString());
  Place(scope, {52, 22, 228, 27}, true);
  // All three scope buttons share OnScopeClicked, which greys the group that the scope leaves out.
  generalName_ = AddRadio({scope, {12, 10, 56, 12}, false}, QStringLiteral("常规文件名单选框"),
                          QStringLiteral("文件名"), &RulePanel::OnScopeClicked);
  generalName_->setChecked(true);
  generalExt_ = AddRadio({scope, {88, 10, 56, 12}, false}, QStringLiteral("常规扩展名单选框"),
                         QStringLiteral("扩展名"), &RulePanel::OnScopeClicked);
  generalBoth_ = AddRadio({scope, {165, 10, 56, 12}, false}, QStringLiteral("常规全部单选框"),
                          QStringLiteral("全部"), &RulePanel::OnScopeClicked);

  AddLabel({page, {289, 32, 44, 12}, true}, QStringLiteral("标签1"), QStringLiteral("起始量："));
  // The start value begins at 0 and spins up to 9999; its text is capped at 8 bytes.
  start_ = AddNumberBox({page, {342, 29, 48, 18}, true}, QStringLiteral("起始量编辑框"),
                        {.Initial = QStringLiteral("0"), .MaxBytes = 8, .SpinMax = 9999});
  AddLabel({page, {414, 32, 24, 12}, true}, QStringLiteral("标签2"), QStringLiteral("增量"));
  // The step begins at 1, spins from 1, and carries core::kStepRange as its normal range.
  step_ = AddNumberBox({page, {446, 29, 48, 18}, true}, QStringLiteral("增量编辑框"),
                       {.Initial = QStringLiteral("1"),
                        .MaxBytes = 6,
                        .SpinMin = 1,
                        .SpinMax = 9999,
                        .Normal = core::kStepRange});
  auto* clear = new QPushButton(QStringLiteral("清空"), page);
  clear->setObjectName(QStringLiteral("常规清空按钮"));
  Place(clear, {519, 27, 60, 20}, true);
  connect(clear, &QPushButton::clicked, this, &RulePanel::OnClearClicked);

  nameGroup_ = AddGroup(page, QStringLiteral("文件名分组框"), QStringLiteral("文件名"));
  Place(nameGroup_, {6, 50, 578, 37}, true);
  SetTextColour(nameGroup_, kBlack);
  // nameLabels_ and nameEdits_ run prefix, main name, digits, suffix; ReadInputs reads them by
  // these indexes, and the same holds for the extension arrays.
  nameLabels_[0] = AddLabel({nameGroup_, {6, 17, 32, 12}, false}, QStringLiteral("前缀1标签"),
                            QStringLiteral("前缀"));
  nameEdits_[0] =
      AddEdit({nameGroup_, {38, 14, 56, 18}, false}, QStringLiteral("文件名前缀编辑框"));
  nameLabels_[1] = AddLabel({nameGroup_, {100, 17, 48, 12}, false}, QStringLiteral("文件名标签"),
                            QStringLiteral("主文件名"));
  nameEdits_[1] = AddEdit({nameGroup_, {153, 14, 125, 18}, false}, QStringLiteral("文件名编辑框"));
  nameLabels_[2] = AddLabel({nameGroup_, {286, 17, 25, 12}, false},
                            QStringLiteral("文件名位数调节标签"), QStringLiteral("位数"));
  // The digits field is a NumberBox kept among the plain edits, so it is enabled and cleared with
  // them.
  nameEdits_[2] =
      AddNumberBox({nameGroup_, {316, 14, 56, 18}, false}, QStringLiteral("文件名位数调节编辑框"),
                   {.Initial = QStringLiteral("1"),
                    .DigitsOnly = true,
                    .SpinMin = 1,
                    .Normal = core::kDigitsRange});
  nameLabels_[3] = AddLabel({nameGroup_, {396, 17, 32, 12}, false}, QStringLiteral("后缀1标签"),
                            QStringLiteral("后缀"));
  nameEdits_[3] =
      AddEdit({nameGroup_, {428, 14, 56, 18}, false}, QStringLiteral("文件名后缀编辑框"));

  extGroup_ = AddGroup(page, QStringLiteral("扩展名分组框"), QStringLiteral("扩展名"));
  Place(extGroup_, {6, 89, 578, 37}, true);
  extLabels_[0] = AddLabel({extGroup_, {6, 17, 24, 12}, false}, QStringLiteral("前缀2标签"),
                           QStringLiteral("前缀"));
  extEdits_[0] = AddEdit({extGroup_, {38, 14, 56, 18}, false}, QStringLiteral("扩展名前缀编辑框"));
  extLabels_[1] = AddLabel({extGroup_, {100, 17, 54, 12}, false}, QStringLiteral("新扩展名标签"),
                           QStringLiteral("新扩展名"));
  extEdits_[1] = AddEdit({extGroup_, {153, 14, 125, 18}, false}, QStringLiteral("新扩展名编辑框"));
  {
    // The new extension's text is red in active and inactive windows; its disabled colour is left
    // to the palette.
    QPalette palette = extEdits_[1]->palette();
    palette.setColor(QPalette::Active, QPalette::Text, Qt::red);
    palette.setColor(QPalette::Inactive, QPalette::Text, Qt::red);
    extEdits_[1]->setPalette(palette);
  }
  extLabels_[2] = AddLabel({extGroup_, {286, 17, 24, 12}, false}, QStringLiteral("扩展名位数标签"),
                           QStringLiteral("位数"));
  auto* extDigits =
      AddNumberBox({extGroup_, {316, 14, 56, 18}, false}, QStringLiteral("扩展名位数调节编辑框"),
                   {.SpinMax = 100, .Normal = core::kExtDigitsRange});
  // Kept in extEdits_, so it is enabled, disabled and cleared with the other extension fields.
  extEdits_[2] = extDigits;
  extLabels_[3] = AddLabel({extGroup_, {396, 17, 32, 12}, false}, QStringLiteral("后缀2标签"),
                           QStringLiteral("后缀"));
  extEdits_[3] = AddEdit({extGroup_, {428, 14, 56, 18}, false}, QStringLiteral("扩展名后缀编辑框"));
  // The name scope is checked at start, so the extension group begins grey and disabled to match.
  SetExtensionGroupActive(false);
}

void RulePanel::BuildReplacePage() {
  QWidget* page = AddPage(QStringLiteral("替换/删除"));
  QGroupBox* options = AddGroup(page, QStringLiteral("删除分组框"), QStringLiteral("选项"));
  Place(options, {5, 25, 579, 96}, true);
  AddLabel({options, {27, 17, 47, 12}, false}, QStringLiteral("查找内容标签"),
           QStringLiteral("查找内容"));
  findText_ = AddEdit({options, {89, 14, 191, 18}, false}, QStringLiteral("查找内容编辑框"));
  // Both check boxes raise a preview on clicked, which a user's click emits and setChecked does
  // not.
  caseSensitive_ = new QCheckBox(QStringLiteral("区分大小写"), options);
  caseSensitive_->setObjectName(QStringLiteral("区分大小写选择框"));
  Place(caseSensitive_, {291, 17, 88, 12}, false);
  connect(caseSensitive_, &QCheckBox::clicked, this, &RulePanel::RequestPreview);
  regex_ = new QCheckBox(QStringLiteral("正则表达式"), options);
  regex_->setObjectName(QStringLiteral("正则表达式选择框"));
  regex_->setToolTip(QStringLiteral("查找内容为正则表达式，替换为中可用 $0、$1…$9、${名称}"));
  Place(regex_, {385, 17, 90, 12}, false);
  connect(regex_, &QCheckBox::clicked, this, &RulePanel::RequestPreview);
  AddLabel({options, {27, 45, 47, 12}, false}, QStringLiteral("替换为标签"),
           QStringLiteral("替换为"));
  replaceText_ = AddEdit({options, {89, 44, 191, 18}, false}, QStringLiteral("替换为编辑框"));
  // The hint label is planned 216 wide and still grows if its translated text needs more room.
  AddLabel({options, {291, 47, 216, 12}, false}, QStringLiteral("标签5"),
           QStringLiteral("（为空时表示删除‘查找内容’的内容）"));
  AddLabel({options, {27, 74, 56, 12}, false}, QStringLiteral("标签6"), QStringLiteral("应用于："));
  // As siblings in the options box, these three radio buttons exclude one another; ReadInputs
  // reads them through ScopeOf.
  replaceName_ = AddRadio({options, {89, 74, 80, 12}, false}, QStringLiteral("仅文件名单选框"),
                          QStringLiteral("仅文件名"));
  replaceName_->setChecked(true);
  replaceExt_ = AddRadio({options, {197, 74, 87, 12}, false}, QStringLiteral("仅扩展名单选框"),
                         QStringLiteral("仅扩展名"));
  replaceBoth_ = AddRadio({options, {313, 74, 56, 12}, false}, QStringLiteral("替换删除全部单选框"),
                          QStringLiteral("全部"));
}

void RulePanel::BuildInsertPage() {
  QWidget* page = AddPage(QStringLiteral("插入"));
  // One set of options serves both position boxes: they start at 1, take digits only, spin from 1
  // and use core::kPositionRange as their normal range.
  const NumberBoxOptions position{.Initial = QStringLiteral("1"),
                                  .DigitsOnly = true,
                                  .SpinMin = 1,
                                  .Normal = core::kPositionRange};
  AddLabel({page, {18, 34, 90, 12}, true}, QStringLiteral("标签3"),
           QStringLiteral("欲插入的字符："));
  AddLabel({page, {113, 34, 48, 12}, true}, QStringLiteral("标签8"), QStringLiteral("文件名："));
  // Typing here also copies the text to the extension box while keep-same is checked.
  nameInsert_ = AddEdit({page, {168, 31, 96, 18}, true}, QStringLiteral("插入到文件名的字符编辑框"),
                        &RulePanel::OnInsertNameTextChanged);
  extInsertLabel_ = AddLabel({page, {273, 34, 48, 12}, true}, QStringLiteral("插入扩展名标签"),
                             QStringLiteral("扩展名："));
  extInsert_ = AddEdit({page, {321, 31, 96, 18}, true}, QStringLiteral("插入到扩展名的字符编辑框"));
  keepSame_ = new QCheckBox(QStringLiteral("保持一致"), page);
  keepSame_->setObjectName(QStringLiteral("保持一致选择框"));
  Place(keepSame_, {440, 32, 104, 12}, true);
  connect(keepSame_, &QCheckBox::clicked, this, &RulePanel::OnKeepSameClicked);

  AddLabel({page, {18, 64, 82, 16}, true}, QStringLiteral("标签4"),
           QStringLiteral("插入到文件名："));
  QGroupBox* nameWhere = AddGroup(page, QStringLiteral("分组框1"), QString());
  Place(nameWhere, {114, 49, 462, 35}, true);
  nameAtPosition_ =
      AddRadio({nameWhere, {8, 15, 72, 12}, false}, QStringLiteral("插入文件名位置单选框"),
               QStringLiteral("插入到第"), &RulePanel::OnInsertWhereClicked);
  // The position choice is checked at start, so both position boxes begin enabled.
  nameAtPosition_->setChecked(true);
  namePosition_ = AddNumberBox({nameWhere, {80, 11, 56, 20}, false},
                               QStringLiteral("插入文件名位置编辑框"), position);
  AddLabel({nameWhere, {160, 15, 39, 12}, false}, QStringLiteral("标签9"),
           QStringLiteral("个位置"));
  // Both choices call OnInsertWhereClicked, which enables a position box only while its
  // at-position choice is checked.
  nameAtEnd_ = AddRadio({nameWhere, {336, 15, 72, 12}, false}, QStringLiteral("插入文件名尾单选框"),
                        QStringLiteral("文件名尾"), &RulePanel::OnInsertWhereClicked);

  AddLabel({page, {18, 99, 82, 16}, true}, QStringLiteral("标签7"),
           QStringLiteral("插入到扩展名："));
  // A separate group box for the extension keeps its two choices independent of the name's.
  QGroupBox* extWhere = AddGroup(page, QStringLiteral("分组框2"), QString());
  Place(extWhere, {114, 87, 462, 35}, true);
  extAtPosition_ =
      AddRadio({extWhere, {8, 15, 72, 12}, false}, QStringLiteral("插入扩展名位置单选框"),
               QStringLiteral("插入到第"), &RulePanel::OnInsertWhereClicked);
  extAtPosition_->setChecked(true);
  extPosition_ = AddNumberBox({extWhere, {80, 11, 56, 20}, false},
                              QStringLiteral("插入扩展名位置编辑框"), position);
  AddLabel({extWhere, {160, 15, 48, 16}, false}, QStringLiteral("标签10"),
           QStringLiteral("个位置"));
  extAtEnd_ = AddRadio({extWhere, {336, 15, 80, 12}, false}, QStringLiteral("插入扩展名尾单选框"),
                       QStringLiteral("扩展名尾"), &RulePanel::OnInsertWhereClicked);
}

void RulePanel::BuildCasePage() {
  QWidget* page = AddPage(QStringLiteral("大小写"));
  const std::array<QString, 4> captions = {QStringLiteral("全部大写"), QStringLiteral("全部小写"),
                                           QStringLiteral("首字母大写"),
                                           QStringLiteral("首字母小写")};
  const std::array<QString, 4> nameRadios = {
      QStringLiteral("文件名全部大写单选框"), QStringLiteral("文件名全部小写单选框"),
      QStringLiteral("文件名首字母大写单选框"), QStringLiteral("文件名首字母小写单选框")};
  const std::array<QString, 4> extRadios = {
      QStringLiteral("扩展名全部大写单选框"), QStringLiteral("扩展名全部小写单选框"),
      QStringLiteral("扩展名首字母大写单选框"), QStringLiteral("扩展名首字母小写单选框")};
  // All upper, all lower in the left column; first letter upper, lower in the right.
  const std::array<QPoint, 4> places = {QPoint(24, 24), QPoint(24, 50), QPoint(144, 24),
                                        QPoint(144, 50)};

  QGroupBox* nameGroup = AddGroup(page, QStringLiteral("分组框6"), QStringLiteral("文件名"));
  Place(nameGroup, {10, 38, 278, 81}, true);
  QGroupBox* extGroup = AddGroup(page, QStringLiteral("分组框7"), QStringLiteral("扩展名"));
  Place(extGroup, {303, 38, 278, 81}, true);
  // Each group's four radio buttons are siblings, so one case is chosen per group, for the name
  // and the extension apart; the arrays follow the order of captions, which CaseOf maps to
  // core::LetterCase.
  for (int i = 0; i < 4; ++i) {
    nameCase_[i] = AddRadio({nameGroup, {places[i], QSize(88, 12)}}, nameRadios[i], captions[i]);
    extCase_[i] =
        AddRadio({extGroup, {places[i], QSize(i < 2 ? 73 : 106, 12)}}, extRadios[i], captions[i]);
  }
  nameCase_[0]->setChecked(true);
  extCase_[0]->setChecked(true);
}

void RulePanel::BuildMp3Page() {
  QWidget* page = AddPage(QStringLiteral("MP3标签"));
  AddLabel({page, {10, 32, 70, 12}, true}, QStringLiteral("标签11"),
           QStringLiteral("预定义方案："));
  scheme_ = new QComboBox(page);
  scheme_->setObjectName(QStringLiteral("预定义方案组合框"));
  scheme_->addItems({QStringLiteral("艺术家-歌曲名"), QStringLiteral("艺术家-专辑-歌曲名"),
                     QStringLiteral("艺术家-专辑-年代-歌曲名"),
                     QStringLiteral("艺术家-专辑-年代-歌曲名-音轨")});
  // No scheme shows at start; a scheme is applied only through activated, from the user's choice,
  // never by setting the index.
  scheme_->setCurrentIndex(-1);
  Place(scheme_, {87, 28, 224, 22}, true);
  connect(scheme_, &QComboBox::activated, this, &RulePanel::OnSchemeChosen);

  v1First_ = AddRadio({page, {328, 29, 96, 12}, true}, QStringLiteral("V1优先单选框"),
                      QStringLiteral("ID3v1.x优先"));
  v2First_ = AddRadio({page, {456, 29, 96, 12}, true}, QStringLiteral("V2优先单选框"),
                      QStringLiteral("ID3v2.x优先"));
  // V2 first is the default, so PreferV1 reads false until the user picks V1.
  v2First_->setChecked(true);

  AddLabel({page, {10, 57, 62, 12}, true}, QStringLiteral("标签12"), QStringLiteral("命名规则："));
  mp3Rule_ = AddEdit({page, {87, 52, 495, 20}, true}, QStringLiteral("MP3命名规则编辑框"),
                     &RulePanel::OnMp3RuleChanged);
  // The rule text is capped at kMp3RuleMaxBytes bytes by its validator.
  mp3Rule_->setValidator(
      new ByteLimitValidator(kMp3RuleMaxBytes, ByteLimitValidator::Chars::Any, mp3Rule_));
  // The reference box shows the rule with every code turned into its field name; it is read-only,
  // grey with white text, and has no handler.
  reference_ = AddEdit({page, {87, 76, 495, 20}, true}, QStringLiteral("参照编辑框"), nullptr);
  reference_->setReadOnly(true);
  {
    QPalette palette = reference_->palette();
    palette.setColor(QPalette::Base, kGrey);
    palette.setColor(QPalette::Text, Qt::white);
    reference_->setPalette(palette);
  }

  auto* codes = new QFrame(page);
  codes->setObjectName(QStringLiteral("外形框3"));
  Place(codes, {87, 99, 495, 24}, true);
  const std::array<QString, 6> buttonNames = {
      QStringLiteral("艺术家超级按钮"), QStringLiteral("歌曲名超级按钮"),
      QStringLiteral("专辑超级按钮"),   QStringLiteral("音轨超级按钮"),
      QStringLiteral("年代超级按钮"),   QStringLiteral("流派超级按钮")};
  for (int i = 0; i < 6; ++i) {
    auto* button =
        new QPushButton(QStringLiteral("#%1-%2").arg(i + 1).arg(FieldName(i + 1)), codes);
    button->setObjectName(buttonNames[i]);
    button->setToolTip(FieldName(i + 1));
    // Six buttons 82 wide starting at x 1: the last starts at 411 and ends at 493, inside the
    // 495-wide frame.
    Place(button, {1 + 82 * i, 2, 82, 20}, false);
    // i is captured by value, so each button passes its own code, 1 to 6.
    connect(button, &QPushButton::clicked, this, [this, i] { OnCodeButtonClicked(i + 1); });
  }
}

void RulePanel::BuildChinesePage() {
  QWidget* page = AddPage(QStringLiteral("中文"));
  AddLabel({page, {10, 32, 45, 12}, true}, QStringLiteral("中文作用于标签"),
           QStringLiteral("作用于："));
  QGroupBox* scope = AddGroup(page, QStringLiteral("中文作用于分组框"), QString());
  Place(scope, {87, 22, 228, 27}, true);
  chineseName_ = AddRadio({scope, {12, 10, 56, 12}, false}, QStringLiteral("中文文件名单选框"),
                          QStringLiteral("文件名"));
  chineseName_->setChecked(true);
  chineseExt_ = AddRadio({scope, {88, 10, 56, 12}, false}, QStringLiteral("中文扩展名单选框"),
                         QStringLiteral("扩展名"));
  chineseBoth_ = AddRadio({scope, {165, 10, 56, 12}, false}, QStringLiteral("中文全部单选框"),
                          QStringLiteral("全部"));

  // Each combo box from addCombo sits on the page, stores each item's enum value as its data and
  // asks for a preview when its index changes.
  auto addCombo = [&](const QString& name, QRect rect,
                      std::initializer_list<std::pair<QString, int>> items) {
    auto* combo = new QComboBox(page);
    combo->setObjectName(name);
    for (const auto& [caption, value] : items) combo->addItem(caption, value);
    Place(combo, rect, true);
    connect(combo, &QComboBox::currentIndexChanged, this, &RulePanel::RequestPreview);
    return combo;
  };
  scriptKind_ = AddRadio({page, {10, 60, 72, 12}, true}, QStringLiteral("简繁转换单选框"),
                         QStringLiteral("简繁转换"), &RulePanel::OnChineseKindClicked);
  scriptKind_->setChecked(true);
  // Built empty, then filled from ScriptConversionNames with each conversion's enum value as data,
  // which ReadInputs casts back.
  conversion_ = addCombo(QStringLiteral("简繁转换组合框"), {87, 55, 228, 22}, {});
  for (const ScriptConversionName& name : ScriptConversionNames()) {
    conversion_->addItem(name.Caption, static_cast<int>(name.Conversion));
  }

  using core::PinyinStyle;
  pinyinKind_ = AddRadio({page, {10, 88, 72, 12}, true}, QStringLiteral("拼音单选框"),
                         QStringLiteral("拼音"), &RulePanel::OnChineseKindClicked);
  // The page's radio buttons hold the scope group's in their tree, which Qt's own
  // exclusivity would count in: the two kinds get a group of their own.
  auto* kinds = new QButtonGroup(page);
  kinds->addButton(scriptKind_);
  kinds->addButton(pinyinKind_);
  pinyinStyle_ = addCombo(QStringLiteral("拼音样式组合框"), {87, 83, 110, 22},
                          {{QStringLiteral("声调符号"), static_cast<int>(PinyinStyle::Marks)},
                           {QStringLiteral("声调数字"), static_cast<int>(PinyinStyle::Numbers)},
                           {QStringLiteral("不带声调"), static_cast<int>(PinyinStyle::Plain)},
                           {QStringLiteral("首字母"), static_cast<int>(PinyinStyle::Initials)}});
  // Index 2 is the third item, the plain style without tones.
  pinyinStyle_->setCurrentIndex(2);
  separatorLabel_ = AddLabel({page, {208, 88, 42, 12}, true}, QStringLiteral("拼音分隔符标签"),
                             QStringLiteral("分隔符"));
  separator_ = AddEdit({page, {254, 85, 40, 18}, true}, QStringLiteral("拼音分隔符编辑框"));
  wordsOnly_ = new QCheckBox(QStringLiteral("仅在词间"), page);
  wordsOnly_->setObjectName(QStringLiteral("仅在词间选择框"));
  Place(wordsOnly_, {304, 88, 76, 12}, true);
  connect(wordsOnly_, &QCheckBox::clicked, this, &RulePanel::RequestPreview);
  pinyinCaseLabel_ = AddLabel({page, {390, 88, 42, 12}, true}, QStringLiteral("拼音大小写标签"),
                              QStringLiteral("大小写"));
  using core::PinyinCase;
  pinyinCase_ = addCombo(QStringLiteral("拼音大小写组合框"), {436, 83, 146, 22},
                         {{QStringLiteral("全部小写"), static_cast<int>(PinyinCase::Lower)},
                          {QStringLiteral("每词首字母大写"), static_cast<int>(PinyinCase::Title)},
                          {QStringLiteral("全部大写"), static_cast<int>(PinyinCase::Upper)}});
  // Sets the enabled state for the script kind checked above, so the pinyin controls and their
  // labels start disabled and grey.
  OnChineseKindClicked();
}

// Reads every page, not only the current one; text goes through FromQString, so a field holding an
// unpaired surrogate reads as an empty string.
core::RuleInputs RulePanel::ReadInputs() const {
  core::RuleInputs inputs;
  inputs.Tab = static_cast<core::RuleTab>(currentIndex());

  core::GeneralRuleInput& general = inputs.General;
  general.Scope = ScopeOf(generalName_, generalExt_);
  general.NamePrefix = FromQString(nameEdits_[0]->text());
  general.NameText = FromQString(nameEdits_[1]->text());
  // Numeric fields are handed on as raw text; this panel does not parse them.
  general.NameDigits = FromQString(nameEdits_[2]->text());
  general.NameSuffix = FromQString(nameEdits_[3]->text());
  general.ExtPrefix = FromQString(extEdits_[0]->text());
  general.ExtText = FromQString(extEdits_[1]->text());
  general.ExtDigits = FromQString(extEdits_[2]->text());
  general.ExtSuffix = FromQString(extEdits_[3]->text());
  general.Start = FromQString(start_->text());
  general.Step = FromQString(step_->text());

  core::ReplaceRuleInput& replace = inputs.Replace;
  replace.FindText = FromQString(findText_->text());
  replace.ReplaceText = FromQString(replaceText_->text());
  replace.CaseSensitive = caseSensitive_->isChecked();
  replace.Regex = regex_->isChecked();
  replace.Scope = ScopeOf(replaceName_, replaceExt_);

  core::InsertRuleInput& insert = inputs.Insert;
  insert.NameInsertText = FromQString(nameInsert_->text());
  insert.ExtInsertText = FromQString(extInsert_->text());
  // Any state other than at-end reads as at-position.
  insert.NameWhere =
      nameAtEnd_->isChecked() ? core::InsertWhere::AtEnd : core::InsertWhere::AtPosition;
  insert.NamePosition = FromQString(namePosition_->text());
  insert.ExtWhere =
      extAtEnd_->isChecked() ? core::InsertWhere::AtEnd : core::InsertWhere::AtPosition;
  insert.ExtPosition = FromQString(extPosition_->text());

  inputs.Case.NameCase = CaseOf(nameCase_);
  inputs.Case.ExtCase = CaseOf(extCase_);

  inputs.Mp3.Pattern = FromQString(mp3Rule_->text());
  inputs.Mp3.PreferV1 = v1First_->isChecked();
  inputs.Date = datePage_->Input();
  inputs.List = listPage_->Input();

  core::ChineseRuleInput& chinese = inputs.Chinese;
  chinese.Scope = ScopeOf(chineseName_, chineseExt_);
  chinese.Kind = pinyinKind_->isChecked() ? core::ChineseKind::Pinyin : core::ChineseKind::Script;
  // currentData holds the enum value stored when the item was added; a combo box with no current
  // item would give 0.
  chinese.Conversion = static_cast<core::ScriptConversion>(conversion_->currentData().toInt());
  chinese.Pinyin.Style = static_cast<core::PinyinStyle>(pinyinStyle_->currentData().toInt());
  chinese.Pinyin.Case = static_cast<core::PinyinCase>(pinyinCase_->currentData().toInt());
  chinese.Pinyin.Separator = FromQString(separator_->text());
  chinese.Pinyin.WordsOnly = wordsOnly_->isChecked();
  return inputs;
}

void RulePanel::ShowListFit(const core::EntryTable& entries) {
  listPage_->ShowFit(entries);
}

// Single exit for preview requests; muted_ drops them while a batch of changes runs.
void RulePanel::RequestPreview() {
  if (!muted_) emit PreviewRequested();
}

// The caption and labels stay enabled and are greyed by colour, while the edits themselves are
// disabled.
void RulePanel::SetNameGroupActive(bool active) {
  SetTextColour(nameGroup_, active ? kBlack : kGrey);
  for (QLabel* label : nameLabels_) SetTextColour(label, active ? kBlack : kGrey);
  for (QLineEdit* edit : nameEdits_) edit->setEnabled(active);
}

void RulePanel::SetExtensionGroupActive(bool active) {
  SetTextColour(extGroup_, active ? kBlack : kGrey);
  for (QLabel* label : extLabels_) SetTextColour(label, active ? kBlack : kGrey);
  for (QLineEdit* edit : extEdits_) edit->setEnabled(active);
}

// The name scope activates only the name group, the extension scope only the extension group, and
// Both activates both.
void RulePanel::OnScopeClicked() {
  const core::Scope scope = ScopeOf(generalName_, generalExt_);
  SetNameGroupActive(scope != core::Scope::Extension);
  SetExtensionGroupActive(scope != core::Scope::Name);
  RequestPreview();
}

void RulePanel::OnClearClicked() {
  // Nine text changes, one preview at the end.
  muted_ = true;
  for (QLineEdit* edit : nameEdits_) edit->clear();
  for (QLineEdit* edit : extEdits_) edit->clear();
  // start_ is cleared with the fields, while step_ keeps its value.
  start_->clear();
  // Unmuting before the call lets the single preview through.
  muted_ = false;
  RequestPreview();
}

// While keep-same is checked, every change to the name text also rewrites the extension box.
void RulePanel::OnInsertNameTextChanged() {
  if (keepSame_->isChecked()) extInsert_->setText(nameInsert_->text());
  RequestPreview();
}

// Checking keep-same greys and disables the extension box and copies the name text into it;
// unchecking enables it again and leaves the copied text in place.
void RulePanel::OnKeepSameClicked() {
  const bool keep = keepSame_->isChecked();
  SetTextColour(extInsertLabel_, keep ? kGrey : kBlack);
  extInsert_->setEnabled(!keep);
  // The copy raises the box's own text change, and with it the preview.
  if (keep) extInsert_->setText(nameInsert_->text());
}

// Only a checked button sets its box, so within each pair the checked member decides whether the
// position box is enabled.
void RulePanel::OnInsertWhereClicked() {
  if (nameAtPosition_->isChecked()) namePosition_->setEnabled(true);
  if (nameAtEnd_->isChecked()) namePosition_->setEnabled(false);
  if (extAtPosition_->isChecked()) extPosition_->setEnabled(true);
  if (extAtEnd_->isChecked()) extPosition_->setEnabled(false);
  RequestPreview();
}

// Any rule change, typed or set by the scheme or code buttons, refreshes the reference line.
void RulePanel::OnMp3RuleChanged() {
  reference_->setText(ReferenceText(mp3Rule_->text()));
  RequestPreview();
}

void RulePanel::OnSchemeChosen(int index) {
  static const std::array<QString, 4> kPatterns = {
      QStringLiteral("#1-#2"), QStringLiteral("#1-#3-#2"), QStringLiteral("#1-#3-#5-#2"),
      QStringLiteral("#1-#3-#5-#2-#4")};
  // -1 and any index past the four patterns are ignored.
  if (index < 0 || index >= static_cast<int>(kPatterns.size())) return;
  mp3Rule_->setText(kPatterns[index]);
  // Nothing stays chosen, so the same scheme can be chosen again at once.
  scheme_->setCurrentIndex(-1);
  mp3Rule_->setFocus();
  RequestPreview();
}

// Appends a code to the rule: an empty rule becomes "#3", and "#1-#2" becomes "#1-#2-#3"; the
// rule's own change handler then updates the reference and asks for the preview.
void RulePanel::OnCodeButtonClicked(int code) {
  const QString codeText = QStringLiteral("#") + QString::number(code);
  const QString rule = mp3Rule_->text();
  // The box's limit keeps the first 50 bytes of a longer text.
  mp3Rule_->setText(rule.isEmpty() ? codeText : rule + QStringLiteral("-") + codeText);
}

void RulePanel::OnChineseKindClicked() {
  // Only the chosen kind's controls take input.
  const bool pinyin = pinyinKind_->isChecked();
  conversion_->setEnabled(!pinyin);
  for (QWidget* control :
       std::initializer_list<QWidget*>{pinyinStyle_, separator_, wordsOnly_, pinyinCase_}) {
    control->setEnabled(pinyin);
  }
  // Labels are greyed by colour, as they stay enabled, to match the controls beside them.
  SetTextColour(separatorLabel_, pinyin ? kBlack : kGrey);
  SetTextColour(pinyinCaseLabel_, pinyin ? kBlack : kGrey);
  RequestPreview();
}
