/*
 * Settings dialog: the constructor builds its controls in nested layouts, wires each one to
 * MarkChanged (which enables Apply) and fills them from the settings record. FillSettingsWindow
 * copies the record into the controls with filling_ raised, so the box and combo signals that
 * setText and setCurrentIndex fire do not count as edits. CollectSettings copies the controls
 * back, and Ok and Apply both run it before the apply_ callback. ColorPicker holds one stored
 * colour integer and shows it as an icon. The outer size is pinned near kOuterSize, then corrected
 * in showEvent and moveEvent once the frame's thickness is known.
 */
#include "ui/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "text/number.h"
#include "ui/dialogs.h"
#include "ui/language.h"
#include "ui/number_box.h"
#include "ui/qt_text.h"
#include "ui/window_helpers.h"

namespace {

// The window's size including its frame and title bar: the preview and list settings
// take 180 pixels, the rows of the legacy code page and of the language 28 more each.
// Texts of another language that need more room make it larger.
constexpr QSize kOuterSize(411, 236);

// The legacy code pages in the order the box lists them.
constexpr text::LegacyCodePage kCodePages[] = {
    text::LegacyCodePage::Gbk, text::LegacyCodePage::Big5, text::LegacyCodePage::ShiftJis,
    text::LegacyCodePage::Western};

// The interface languages in the order the box lists them.
constexpr text::Language kLanguages[] = {text::Language::Chinese, text::Language::English};

// Finds a value's position in a fixed array by linear search. A value that is not listed gives 0,
// so an unknown stored code page or language shows as the first item. Example: IndexIn(kLanguages,
// Language::English) is 1.
template <typename T, std::size_t N>
int IndexIn(const T (&values)[N], T value) {
  const T* found = std::find(std::begin(values), std::end(values), value);
  return found == std::end(values) ? 0 : static_cast<int>(found - std::begin(values));
}

// With auto-default off, Enter never presses whichever of these buttons has the focus; only OK,
// made the default in the constructor, takes it.
QPushButton* AddButton(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  return button;
}

// The plain text format keeps a caption from ever being read as rich-text markup.
QLabel* AddLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The swatch is drawn at once, so the button shows the initial value 0 before any SetColorRef.
ColorPicker::ColorPicker(Dialogs& dialogs, QWidget* parent)
    : QPushButton(parent), dialogs_(dialogs) {
  setAutoDefault(false);
  setFixedSize(44, 22);
  setIconSize(QSize(28, 12));
  connect(this, &QPushButton::clicked, this, &ColorPicker::Choose);
  ShowSwatch();
}

// Every change to colorRef_ after construction passes through here, so the swatch and tooltip
// always match the stored value.
void ColorPicker::SetColorRef(std::int32_t colorRef) {
  colorRef_ = colorRef;
  ShowSwatch();
}

// The dialog opens on the current colour; a cancelled dialog (nullopt) or an invalid colour leaves
// the value and the signal untouched.
void ColorPicker::Choose() {
  std::optional<QColor> chosen = dialogs_.ChooseColor(window(), FromColorRef(colorRef_));
  if (!chosen || !chosen->isValid()) return;
  std::int32_t colorRef = ToColorRef(*chosen);
  // The stored value may carry a top byte; it stays until another colour is chosen.
  if (FromColorRef(colorRef_) == FromColorRef(colorRef)) return;
  // Only a colour that shows differently is stored and signalled, so picking the same colour again
  // leaves Apply as it was.
  SetColorRef(colorRef);
  emit ColorChanged();
}

void ColorPicker::ShowSwatch() {
  // The pixmap takes the icon size (28×12) and is filled with the colour, then outlined with the
  // palette's shadow colour; adjusted(0, 0, -1, -1) keeps the right and bottom edges of the
  // outline inside the pixmap.
  QPixmap swatch(iconSize());
  swatch.fill(FromColorRef(colorRef_));
  QPainter painter(&swatch);
  painter.setPen(palette().color(QPalette::Shadow));
  painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
  painter.end();
  setIcon(QIcon(swatch));
  // The tooltip gives the colour in the form #RRGGBB, in upper case.
  setToolTip(FromColorRef(colorRef_).name(QColor::HexRgb).toUpper());
}

SettingsWindow::SettingsWindow(settings::Settings& settings, Dialogs& dialogs,
                               std::function<void()> apply, QWidget* parent)
    : ButtonClosedDialog(parent), settings_(settings), dialogs_(dialogs), apply_(std::move(apply)) {
  setObjectName(QStringLiteral("SettingsWindow"));
  setWindowTitle(QStringLiteral("设置"));
  setModal(true);
  // The size is fixed at the nominal outer size first; the end of the constructor may enlarge it
  // to the layout's minimum, and FitOuterSize later takes the frame off.
  setFixedSize(kOuterSize);

  autoPreview_ = new QCheckBox(QStringLiteral("自动预览"), this);
  autoPreview_->setObjectName(QStringLiteral("自动预览选择框"));

  auto* range = new QGroupBox(this);
  range->setObjectName(QStringLiteral("PreviewRangeGroup"));
  // The Maximum policy keeps the group no larger than its contents, so the right-hand column gets
  // the spare width.
  range->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
  previewCount_ = new QRadioButton(QStringLiteral("预览的项目数："), range);
  previewCount_->setObjectName(QStringLiteral("预览指定数量单选框"));
  previewAll_ = new QRadioButton(QStringLiteral("预览全部"), range);
  previewAll_->setObjectName(QStringLiteral("预览全部单选框"));
  countBox_ = new NumberBox(NumberBox::Input::SignedInteger, 3, 1, 200, range);
  countBox_->setObjectName(QStringLiteral("预览数量编辑框"));
  countBox_->setFixedWidth(48);
  auto* rangeGrid = new QGridLayout(range);
  rangeGrid->setContentsMargins(8, 6, 8, 6);
  rangeGrid->setVerticalSpacing(6);
  rangeGrid->addWidget(previewCount_, 0, 0);
  rangeGrid->addWidget(countBox_, 0, 1);
  rangeGrid->addWidget(previewAll_, 1, 0, 1, 2);

  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  left->addWidget(autoPreview_);
  left->addWidget(range);
  left->addStretch();

  backColor_ = new ColorPicker(dialogs_, this);
  backColor_->setObjectName(QStringLiteral("超级列表框背景颜色选择器"));
  textColor_ = new ColorPicker(dialogs_, this);
  textColor_->setObjectName(QStringLiteral("超级列表框字体颜色选择器"));
  QPushButton* fontButton = AddButton(this, "字体按钮", QStringLiteral("字体..."));
  fontInfo_ = AddLabel(this, QString());
  fontInfo_->setObjectName(QStringLiteral("FontInfo"));
  // With the Ignored horizontal policy a long font description cannot widen the grid; ShowFont
  // elides the text to the label's width instead.
  fontInfo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* right = new QGridLayout;
  right->setHorizontalSpacing(8);
  right->setVerticalSpacing(6);
  right->addWidget(AddLabel(this, QStringLiteral("预览框背景的颜色")), 0, 0);
  right->addWidget(backColor_, 0, 1, Qt::AlignLeft);
  right->addWidget(AddLabel(this, QStringLiteral("预览框字体的颜色")), 1, 0);
  right->addWidget(textColor_, 1, 1, Qt::AlignLeft);
  right->addWidget(AddLabel(this, QStringLiteral("预览框字体的大小")), 2, 0);
  right->addWidget(fontButton, 2, 1, Qt::AlignLeft);
  right->addWidget(fontInfo_, 3, 0, 1, 2);
  // Column 1 takes the spare width, and the empty row 4 takes the spare height, which keeps rows 0
  // to 3 at the top.
  right->setColumnStretch(1, 1);
  right->setRowStretch(4, 1);

  QPushButton* defaults = AddButton(this, "默认按钮", QStringLiteral("恢复默认"));
  QPushButton* ok = AddButton(this, "确定按钮", QStringLiteral("确定"));
  ok->setDefault(true);
  QPushButton* cancel = AddButton(this, "取消按钮", QStringLiteral("取消"));
  applyButton_ = AddButton(this, "应用按钮", QStringLiteral("应用"));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addWidget(defaults);
  buttons->addStretch();
  for (QPushButton* button : {ok, cancel, applyButton_}) buttons->addWidget(button);

  legacyCodePage_ = new QComboBox(this);
  legacyCodePage_->setObjectName(QStringLiteral("旧标签编码组合框"));
  // The item order must match kCodePages, because FillControls and CollectSettings map between the
  // index and that array.
  for (const QString& name :
       {QStringLiteral("GBK（简体中文）"), QStringLiteral("Big5（繁体中文）"),
        QStringLiteral("Shift_JIS（日文）"), QStringLiteral("Windows-1252（西欧）")}) {
    legacyCodePage_->addItem(name);
  }
  legacyCodePage_->setToolTip(QStringLiteral("ID3v1标签和标为ISO-8859-1的ID3v2文字按此编码读取"));
  auto* legacyRow = new QHBoxLayout;
  legacyRow->setSpacing(8);
  legacyRow->addWidget(AddLabel(this, QStringLiteral("旧标签编码")));
  legacyRow->addWidget(legacyCodePage_);
  legacyRow->addStretch();

  language_ = new QComboBox(this);
  language_->setObjectName(QStringLiteral("界面语言组合框"));
  // Each language by its own name.
  language_->addItems({QStringLiteral("中文"), QStringLiteral("English")});
  auto* languageRow = new QHBoxLayout;
  languageRow->setSpacing(8);
  languageRow->addWidget(AddLabel(this, QStringLiteral("界面语言")));
  languageRow->addWidget(language_);
  languageRow->addWidget(AddLabel(this, QStringLiteral("（重新启动后生效）")));
  languageRow->addStretch();

  auto* columns = new QHBoxLayout;
  columns->setSpacing(14);
  columns->addLayout(left);
  columns->addLayout(right, 1);
  auto* root = new QVBoxLayout(this);
  // The window's size is fixed; the layout only places the controls inside it.
  root->setSizeConstraint(QLayout::SetNoConstraint);
  root->setContentsMargins(10, 8, 10, 10);
  root->setSpacing(6);
  root->addLayout(columns, 1);
  root->addLayout(legacyRow);
  root->addLayout(languageRow);
  root->addLayout(buttons);

  // Toggling auto preview enables or disables the range controls before the change is marked.
  connect(autoPreview_, &QCheckBox::clicked, this, [this] {
    UpdatePreviewControls();
    MarkChanged();
  });
  // Each radio button enables or disables the count box at once, from the choice just made.
  connect(previewAll_, &QRadioButton::clicked, this, [this] {
    MarkChanged();
    countBox_->setEnabled(false);
  });
  connect(previewCount_, &QRadioButton::clicked, this, [this] {
    MarkChanged();
    countBox_->setEnabled(true);
  });
  // setText inside FillSettingsWindow also fires textChanged, and filling_ keeps that from
  // enabling Apply.
  connect(countBox_, &QLineEdit::textChanged, this, [this] {
    if (!filling_) MarkChanged();
  });
  for (ColorPicker* picker : {backColor_, textColor_}) {
    connect(picker, &ColorPicker::ColorChanged, this, &SettingsWindow::MarkChanged);
  }
  // setCurrentIndex in FillSettingsWindow also fires currentIndexChanged, and filling_ filters it
  // out the same way.
  for (QComboBox* box : {legacyCodePage_, language_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      if (!filling_) MarkChanged();
    });
  }
  connect(fontButton, &QPushButton::clicked, this, &SettingsWindow::ChooseFont);
  connect(defaults, &QPushButton::clicked, this, &SettingsWindow::RestoreDefaults);
  connect(ok, &QPushButton::clicked, this, &SettingsWindow::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(applyButton_, &QPushButton::clicked, this, &SettingsWindow::Apply);

  // The fill runs before Apply is disabled, so the window opens showing no change. TranslateTexts
  // runs before the final size is set, so translated captions that need more room than the
  // layout's minimum enlarge the window.
  FillSettingsWindow();
  UpdatePreviewControls();
  applyButton_->setEnabled(false);
  TranslateTexts(this);
  setFixedSize(size().expandedTo(root->minimumSize()));
}

void SettingsWindow::FillSettingsWindow() {
  filling_ = true;
  FillControls(settings_);
  filling_ = false;
}

// Serves both the stored record and RestoreDefaults' fresh record, and sets no filling_ itself.
void SettingsWindow::FillControls(const settings::Settings& s) {
  autoPreview_->setChecked(s.AutoPreview);
  (s.PreviewAll ? previewAll_ : previewCount_)->setChecked(true);
  // A stored count longer than the box takes (a hand-edited 1000) is shown whole,
  // so that collecting the box gives it back unchanged; typing is still held to 3.
  const QValidator* limit = countBox_->validator();
  countBox_->setValidator(nullptr);
  countBox_->setText(QString::number(s.PreviewCount));
  countBox_->setValidator(limit);
  // SetColorRef emits no ColorChanged, so filling the pickers marks nothing.
  backColor_->SetColorRef(s.BackColor);
  textColor_->SetColorRef(s.TextColor);
  fontName_ = s.FontName;
  fontSize_ = s.FontSize;
  fontBold_ = s.FontBold;
  fontItalic_ = s.FontItalic;
  ShowFont();
  legacyCodePage_->setCurrentIndex(IndexIn(kCodePages, s.LegacyCodePage));
  language_->setCurrentIndex(IndexIn(kLanguages, s.Language));
}

void SettingsWindow::UpdatePreviewControls() {
  const bool on = autoPreview_->isChecked();
  previewCount_->setEnabled(on);
  previewAll_->setEnabled(on);
  // The stored choice decides, not the radio button now chosen.
  countBox_->setEnabled(on && !settings_.PreviewAll);
}

// Writes every field of the record from the controls; the font fields come from the members that
// the font dialog last set.
void SettingsWindow::CollectSettings() {
  settings_.AutoPreview = autoPreview_->isChecked();
  settings_.PreviewAll = previewAll_->isChecked();
  settings_.PreviewCount = text::TextToNumber(FromQString(countBox_->text()));
  settings_.BackColor = backColor_->ColorRef();
  settings_.TextColor = textColor_->ColorRef();
  settings_.FontName = fontName_;
  settings_.FontSize = fontSize_;
  settings_.FontBold = fontBold_;
  settings_.FontItalic = fontItalic_;
  // currentIndex() is -1 when a box has no current item, and clamping it to 0 keeps the array from
  // being read at -1.
  settings_.LegacyCodePage = kCodePages[std::max(0, legacyCodePage_->currentIndex())];
  settings_.Language = kLanguages[std::max(0, language_->currentIndex())];
}

// Builds "face size [style]" and uses it as the tooltip, while the label gets an elided copy.
// Example: face Arial, size 10, bold only gives "Arial 10 粗体", with the style word translated.
void SettingsWindow::ShowFont() {
  // A face's name in the language in use where the catalogue has one (宋体 is SimSun).
  QString info = Tr(ToQString(fontName_)) + QLatin1Char(' ') + QString::number(fontSize_);
  if (fontBold_ || fontItalic_) {
    info += QLatin1Char(' ') + Tr(fontBold_ && fontItalic_ ? "粗斜体"
                                  : fontBold_              ? "粗体"
                                                           : "斜体");
  }
  fontInfo_->setToolTip(info);
  // A long face name is cut with an ellipsis rather than pushing the layout.
  const int room = fontInfo_->isVisible() ? fontInfo_->width() : kOuterSize.width() / 2;
  fontInfo_->setText(fontInfo_->fontMetrics().elidedText(info, Qt::ElideMiddle, room));
}

void SettingsWindow::MarkChanged() {
  applyButton_->setEnabled(true);
}

// The dialog opens on the current face, size and style. Cancelling returns before anything is
// marked, and a reported point size of 0 or less keeps the previous size.
void SettingsWindow::ChooseFont() {
  std::optional<FontChoice> chosen =
      dialogs_.ChooseFont(this, {ToQString(fontName_), fontSize_, fontBold_, fontItalic_});
  if (!chosen) return;
  MarkChanged();
  fontName_ = FromQString(chosen->Family);
  // The face name is stored at once; size and style wait for OK or Apply.
  settings_.FontName = fontName_;
  if (chosen->PointSize > 0) fontSize_ = chosen->PointSize;
  fontBold_ = chosen->Bold;
  fontItalic_ = chosen->Italic;
  ShowFont();
}

// The defaults go into the controls only; settings_ changes when OK or Apply collects them.
// UpdatePreviewControls still reads the stored PreviewAll.
void SettingsWindow::RestoreDefaults() {
  MarkChanged();
  settings::Settings defaults;
  settings::SetDefaultSettings(defaults);
  FillControls(defaults);
  UpdatePreviewControls();
}

// Collects and applies only when Apply is enabled, so OK after Apply, or after no edit, does not
// run apply_ again.
void SettingsWindow::Ok() {
  if (applyButton_->isEnabled()) {
    CollectSettings();
    apply_();
  }
  accept();
}

// Apply is disabled first, so the next edit enables it again. The wait cursor lasts until apply_
// returns.
void SettingsWindow::Apply() {
  applyButton_->setEnabled(false);
  WaitCursor wait;
  CollectSettings();
  apply_();
}

// The inner size is the outer size less the frame, and never below the layout's minimum. Example:
// a 16×39 frame gives 395×197. The validity check skips a frame larger than the window; an
// unchanged size is not reset, so repeated moves cost nothing.
void SettingsWindow::FitOuterSize(QSize frame) {
  const QSize client = (kOuterSize - frame).expandedTo(layout()->minimumSize());
  if (client.isValid() && client != size()) setFixedSize(client);
}

// Spontaneous show events come from the window system, for instance when the window is restored;
// only the program's own show adjusts the size.
void SettingsWindow::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // Before the window manager frames us, the parent's frame is the best guess at
    // ours; the base class then centres the window over its parent.
    QWidget* top = parentWidget() ? parentWidget()->window() : nullptr;
    if (top && top->isVisible()) FitOuterSize(top->frameGeometry().size() - top->size());
  }
  QDialog::showEvent(event);
  // The label's width is known only now.
  ShowFont();
}

// A move reports a frame of zero until the window is decorated; after that each move rechecks the
// size, and FitOuterSize makes no change when the size already fits.
void SettingsWindow::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // Once the real frame is known, the outer size is made exact.
  const QSize frame = frameGeometry().size() - size();
  if (isVisible() && (frame.width() > 0 || frame.height() > 0)) FitOuterSize(frame);
}
