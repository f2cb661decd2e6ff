#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <optional>

#include "core/recovery.h"
#include "core/rules.h"
#include "core/session.h"
#include "platform/files.h"
#include "settings/last_directory.h"
#include "text/legacy_text.h"
#include "text/text.h"
#include "ui/about_window.h"
#include "ui/cell_tip_delegate.h"
#include "ui/chain_panel.h"
#include "ui/dialogs.h"
#include "ui/file_list_model.h"
#include "ui/filter_window.h"
#include "ui/icons.h"
#include "ui/language.h"
#include "ui/preset_window.h"
#include "ui/qt_text.h"
#include "ui/rule_panel.h"
#include "ui/script_conversion_names.h"
#include "ui/settings_window.h"
#include "ui/site.h"
#include "ui/tag_editor_window.h"
#include "ui/undo_history_window.h"
#include "ui/window_helpers.h"
#include "words/words.h"

namespace {

// The window's caption, also the title of its message boxes.
QString Caption() {
  return Tr("Corvane批量修改文件名工具");
}
constexpr int kMinWidth = 598;
// The lines of left-out paths one message shows; the rest it counts.
constexpr std::size_t kLeftOutLines = 20;
constexpr int kMinHeight = 378;
// The tab control's height, and the list's top edge just below it.
constexpr int kPanelHeight = 130;
constexpr int kListTop = 131;
// The chain's area below the list, while it holds a step.
constexpr int kChainHeight = 104;

// The directory of a chosen file's full path, ending with '/'.
QString DirectoryOf(const QString& path) {
  qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : path.left(slash + 1);
}

QString Word(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The local files a drag carries, in its order.
QStringList LocalPaths(const QMimeData* mime) {
  QStringList paths;
  // The paths go to the system as they are: shortening "a/link/.." by text would
  // name another file than the one dropped.
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// The program only refers to the files it lists, so it takes a drop as a copy, or as
// a link where the source offers nothing else; never as a move, after which a
// source may treat the files as gone.
Qt::DropAction FileDropAction(Qt::DropActions offered) {
  if (offered & Qt::CopyAction) return Qt::CopyAction;
  if (offered & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// Ctrl+X over an edit box's selected text is a cut, not the exit key. A read-only
// box keeps its text, but a slip there must not end the program either.
bool CutsSelection(QObject* watched, QKeyEvent* key) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  return edit && edit->hasSelectedText() && key->matches(QKeySequence::Cut);
}

// The progress bar of status pane 1: up to 20 black squares.
QString ProgressBar(int done, int total) {
  int squares = total > 0 ? static_cast<int>(static_cast<long long>(done) * 20 / total) : 0;
  return QString(squares, QChar(0x25A0));
}

}  // namespace

MainWindow::MainWindow(AppState& state, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), state_(state), dialogs_(dialogs) {
  setObjectName(QStringLiteral("MainWindow"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  panel_ = new RulePanel(central, &dialogs_);
  {
    QStringList captions;
    for (int tab = 0; tab < panel_->count(); ++tab) captions << panel_->tabText(tab);
    chain_ = new ChainPanel(captions, central);
  }
  // Right of the tabs, over the row they leave free.
  // The tab control puts its corner a pixel above its own top; the button sits a
  // pixel down in its corner, inside the panel.
  auto* corner = new QWidget(panel_);
  auto* cornerLayout = new QHBoxLayout(corner);
  cornerLayout->setContentsMargins(0, 1, 0, 0);
  addStep_ = new QPushButton(QStringLiteral("加入规则链"), corner);
  cornerLayout->addWidget(addStep_);
  addStep_->setObjectName(QStringLiteral("加入规则链按钮"));
  addStep_->setToolTip(QStringLiteral("把当前页的规则作为一步加入规则链"));
  connect(addStep_, &QPushButton::clicked, this, [this] { chain_->AddStep(panel_->ReadInputs()); });
  panel_->setCornerWidget(corner, Qt::TopRightCorner);
  connect(chain_, &ChainPanel::Changed, this, [this] {
    // The chain's area takes its room from the list; the first step makes the window
    // taller by as much where the screen has the room, so the list keeps its rows.
    const bool shown = !chain_->isHidden();
    if (shown != chainShown_) {
      chainShown_ = shown;
      const QScreen* screen = this->screen();
      if (shown && isVisible() && !isMaximized() && !isFullScreen() && screen &&
          frameGeometry().bottom() + kChainHeight <= screen->availableGeometry().bottom()) {
        resize(width(), height() + kChainHeight);
      }
    }
    LayoutMainWindow();
    OnRuleChanged();
  });
  list_ = new QTableView(central);
  list_->setObjectName(QStringLiteral("显示超级列表框"));
  model_ = new FileListModel(state_.Session, this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  // Tab moves on to the next control, not from cell to cell.
  list_->setTabKeyNavigation(false);
  list_->setItemDelegate(new CellTipDelegate(list_));
  list_->verticalHeader()->hide();
  // Uniform rows keep a list of 100,000 entries as quick as a short one.
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(18);
  list_->horizontalHeader()->setHighlightSections(false);
  list_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int widths[FileListModel::kColumnCount] = {150, 150, 200, 100, 100, 80};
  for (int c = 0; c < FileListModel::kColumnCount; ++c) list_->setColumnWidth(c, widths[c]);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &MainWindow::ShowListMenu);
  connect(list_, &QAbstractItemView::doubleClicked, this, &MainWindow::OnListDoubleClicked);

  CreateMenus();
  CreateToolbar();
  CreateStatusBar();
  connect(panel_, &RulePanel::PreviewRequested, this, &MainWindow::OnRuleChanged);

  // On a long list the marks of a preview are weighed beside the window, so typing
  // into a rule's box never waits for them; they are shown when ready.
  state_.Session.WeighInBackground(
      [this] { QMetaObject::invokeMethod(this, &MainWindow::OnWeighed, Qt::QueuedConnection); });

  // The creation sequence.
  settings::LoadSettings(state_.Settings, state_.ConfigPath);
  state_.Session.SetRule(panel_->ReadInputs());
  ApplySettings();
  setAcceptDrops(true);
  setWindowTitle(Caption());
  TranslateTexts(this);

  // Menu shortcuts must reach their commands from every control, edit boxes included.
  qApp->installEventFilter(this);
  setMinimumSize(kMinWidth, kMinHeight);
  RestorePlace();
  LayoutMainWindow();
}

void MainWindow::RestorePlace() {
  const settings::Settings& s = state_.Settings;
  if (s.WindowWidth <= 0 || s.WindowHeight <= 0) {
    resize(kMinWidth, kMinHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->availableGeometry().center() - rect().center());
    }
    return;
  }
  resize(std::max(kMinWidth, s.WindowWidth), std::max(kMinHeight, s.WindowHeight));
  // A place on a screen that is no longer there (a monitor unplugged) gives way to
  // the middle of the main screen.
  const QPoint place(s.WindowX, s.WindowY);
  const QScreen* onScreen = QGuiApplication::screenAt(place + QPoint(40, 10));
  if (onScreen) {
    move(place);
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  if (s.WindowMaximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::KeepPlace() {
  if (!isVisible()) return;
  settings::Settings& s = state_.Settings;
  s.WindowMaximized = isMaximized();
  // The place of the frame and the size of the client area, as move and resize take
  // them; a maximized window keeps the place it goes back to.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
  s.WindowX = normal.x() - frameOffset.x();
  s.WindowY = normal.y() - frameOffset.y();
  s.WindowWidth = normal.width();
  s.WindowHeight = normal.height();
}

MainWindow::~MainWindow() {
  state_.Session.WeighInBackground(nullptr);
  qApp->removeEventFilter(this);
  if (!settingsSaved_) {
    KeepPlace();
    settings::SaveSettings(state_.Settings, state_.ConfigPath);
  }
}

QAction* MainWindow::MenuAction(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

void MainWindow::CreateMenus() {
  QIcon dirIcon = ProgramIcon(IconKind::Directory);
  QIcon filesIcon = ProgramIcon(IconKind::AddFiles);
  auto add = [this](QMenu* menu, const QString& name, const QString& text,
                    const QKeySequence& key = {}, const QIcon& icon = {}) {
    QAction* action = menu->addAction(icon, text);
    action->setObjectName(name);
    if (!key.isEmpty()) action->setShortcut(key);
    return action;
  };

  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  connect(add(file, QStringLiteral("选择目录菜单"), QStringLiteral("选择目录(&D)..."),
              QKeySequence(Qt::CTRL | Qt::Key_D), dirIcon),
          &QAction::triggered, this, [this] { AddDirectory(); });
  connect(add(file, QStringLiteral("添加文件菜单"), QStringLiteral("添加文件(&N)..."),
              QKeySequence(Qt::CTRL | Qt::Key_F), filesIcon),
          &QAction::triggered, this, &MainWindow::AddFiles);
  connect(add(file, QStringLiteral("撤消历史菜单"), QStringLiteral("撤消历史(&H)...")),
          &QAction::triggered, this, &MainWindow::UndoFromHistory);
  file->addSeparator();
  connect(add(file, QStringLiteral("退出菜单"), QStringLiteral("退出(&X)"),
              QKeySequence(Qt::CTRL | Qt::Key_X)),
          &QAction::triggered, this, &QWidget::close);

  QMenu* options = menuBar()->addMenu(QStringLiteral("选项(&O)"));
  connect(add(options, QStringLiteral("设置菜单"), QStringLiteral("设置(&S)..."),
              QKeySequence(Qt::CTRL | Qt::Key_S), ProgramIcon(IconKind::Settings)),
          &QAction::triggered, this, [this] {
            SettingsWindow window(
                state_.Settings, dialogs_, [this] { ApplySettings(); }, this);
            window.exec();
          });
  connect(add(options, QStringLiteral("预设菜单"), QStringLiteral("预设(&P)...")),
          &QAction::triggered, this, &MainWindow::OpenPresets);

  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  connect(add(help, QStringLiteral("使用帮助菜单"), QStringLiteral("使用帮助(&D)..."),
              QKeySequence(Qt::Key_F1), ProgramIcon(IconKind::Help)),
          &QAction::triggered, this, &MainWindow::OpenHelp);
  connect(add(help, QStringLiteral("关于菜单"), QStringLiteral("关于(&A)...")), &QAction::triggered,
          this, &MainWindow::OpenAbout);

  // The context menu of the list, never shown in the menu bar.
  listMenu_ = new QMenu(QStringLiteral("右键菜单"), this);
  listMenu_->setObjectName(QStringLiteral("ListMenu"));
  connect(add(listMenu_, QStringLiteral("预览菜单"), QStringLiteral("预览(&V)")),
          &QAction::triggered, this, &MainWindow::Preview);
  listMenu_->addSeparator();
  connect(add(listMenu_, QStringLiteral("添加整个目录菜单"), QStringLiteral("添加整个目录(&O)"), {},
              dirIcon),
          &QAction::triggered, this, [this] { AddDirectory(); });
  connect(
      add(listMenu_, QStringLiteral("加入文件菜单"), QStringLiteral("加入文件(&F)"), {}, filesIcon),
      &QAction::triggered, this, &MainWindow::AddFiles);
  listMenu_->addSeparator();
  connect(add(listMenu_, QStringLiteral("过滤菜单"), QStringLiteral("过滤(&L)...")),
          &QAction::triggered, this, &MainWindow::OpenFilter);
  listMenu_->addSeparator();
  connect(
      add(listMenu_, QStringLiteral("删除选择的项目菜单"), QStringLiteral("删除选择的项目(&D)")),
      &QAction::triggered, this, &MainWindow::DeleteSelectedEntries);
  connect(add(listMenu_, QStringLiteral("清空列表菜单"), QStringLiteral("清空列表(&E)")),
          &QAction::triggered, this, &MainWindow::ClearList);
  listMenu_->addSeparator();
  connect(add(listMenu_, QStringLiteral("MP3标签信息菜单"), QStringLiteral("MP3标签信息(&I)...")),
          &QAction::triggered, this, &MainWindow::OpenTagEditorMenu);
  connect(add(listMenu_, QStringLiteral("删除无MP3标签项目菜单"),
              QStringLiteral("删除无MP3标签项目(M)")),
          &QAction::triggered, this, &MainWindow::DeleteUntaggedEntries);
  connect(add(listMenu_, QStringLiteral("标签转为Unicode菜单"), QStringLiteral("标签转为Unicode")),
          &QAction::triggered, this, &MainWindow::ConvertTagsToUnicode);
  QMenu* chinese = listMenu_->addMenu(QStringLiteral("标签简繁转换"));
  chinese->menuAction()->setObjectName(QStringLiteral("标签简繁转换菜单"));
  for (const ScriptConversionName& name : ScriptConversionNames()) {
    QAction* action = add(chinese,
                          QStringLiteral("标签简繁转换菜单_") +
                              QString::fromLatin1(core::ScriptConversionName(name.Conversion)),
                          name.Caption);
    connect(action, &QAction::triggered, this,
            [this, conversion = name.Conversion] { ConvertTagsChinese(conversion); });
  }
  listMenu_->addSeparator();
  QAction* selectAll = add(listMenu_, QStringLiteral("全选菜单"), QStringLiteral("全选"));
  // Shown in the menu; the list itself handles the key.
  selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, list_, &QAbstractItemView::selectAll);
}

void MainWindow::CreateToolbar() {
  toolbar_ = addToolBar(QStringLiteral("工具条"));
  toolbar_->setObjectName(QStringLiteral("工具条"));
  toolbar_->setMovable(false);
  toolbar_->setFloatable(false);
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setFixedHeight(28);
  toolbar_->toggleViewAction()->setVisible(false);
  struct Button {
    int index;
    IconKind icon;
    const char* tooltip;
    QKeySequence key;
  };
  // The run and its undo have keys too, so the window works without a mouse; a
  // disabled button's key does nothing. In an edit box Ctrl+Z stays the box's own
  // undo of typing, which the box claims before the window sees the key.
  const Button buttons[] = {
      {kAddDirectoryButton, IconKind::Directory, "选择目录", {}},
      {kAddFilesButton, IconKind::AddFiles, "加入多个文件", {}},
      {kUndoButton, IconKind::Undo, "撤消", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {kPreviewButton, IconKind::Preview, "预览", {}},
      {kRenameButton, IconKind::Rename, "开始命名", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {kHelpButton, IconKind::Help, "帮助", {}},
  };
  int next = 0;
  for (const Button& button : buttons) {
    for (; next < button.index; ++next) toolbarActions_[next] = toolbar_->addSeparator();
    QAction* action = toolbar_->addAction(ProgramIcon(button.icon), QString());
    QString tooltip = Tr(button.tooltip);
    if (!button.key.isEmpty()) {
      action->setShortcut(button.key);
      tooltip += QStringLiteral(" (%1)").arg(button.key.toString(QKeySequence::PortableText));
    }
    action->setToolTip(tooltip);
    action->setObjectName(QStringLiteral("toolbar%1").arg(button.index));
    int index = button.index;
    connect(action, &QAction::triggered, this, [this, index] { DispatchToolbar(index); });
    toolbarActions_[next++] = action;
  }
}

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("状态条"));
  bar->setSizeGripEnabled(true);
  // The bar takes the height its panes need: a fixed 20 pixels cut off the bottom of
  // their frames.
  // Count, progress, automatic preview, and the renames the preview found would fail.
  const int widths[kPaneCount] = {kCountPaneWidth, 247, 80, 90};
  const QString texts[kPaneCount] = {QStringLiteral("文件个数"), QStringLiteral("进度"),
                                     QStringLiteral("自动预览"), QString()};
  for (int i = 0; i < kPaneCount; ++i) {
    panes_[i] = new QLabel(texts[i], bar);
    panes_[i]->setObjectName(QStringLiteral("状态条窗格%1").arg(i));
    // At least this wide, wider where a text (a long count, another language's
    // words) needs it.
    panes_[i]->setMinimumWidth(widths[i]);
    panes_[i]->setFrameShape(QFrame::Panel);
    panes_[i]->setFrameShadow(QFrame::Sunken);
    bar->addWidget(panes_[i]);
  }
  cancelButton_ = new QPushButton(Tr("取消"), bar);
  cancelButton_->setObjectName(QStringLiteral("取消按钮"));
  cancelButton_->setToolTip(Tr("在当前文件之后停止 (Esc)"));
  cancelButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &MainWindow::CancelRunning);
  bar->addPermanentWidget(cancelButton_);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (running_) CancelRunning();
  });
}

void MainWindow::CancelRunning() {
  state_.Session.RequestCancel();
  cancelButton_->setEnabled(false);
}

void MainWindow::ShowCount() {
  panes_[0]->setText(Tr("%1个文件").arg(state_.Session.Count()));
}

void MainWindow::ShowCommandStates() {
  const core::CommandStates& commands = state_.Session.Commands();
  toolbarActions_[kUndoButton]->setEnabled(commands.Undo);
  toolbarActions_[kPreviewButton]->setEnabled(commands.Preview);
  toolbarActions_[kRenameButton]->setEnabled(commands.Rename);
}

// Shows what a command changed in the list, the status panes and the commands.
void MainWindow::FinishCommand() {
  model_->Sync();
  ShowCount();
  panes_[2]->setText(Tr(state_.Session.Options().AutoPreview ? "自动预览－开" : "自动预览－关"));
  int marked = state_.Session.Entries().MarkCount();
  if (state_.Session.Weighing()) {
    panes_[3]->setText(Tr("检查冲突…"));
  } else {
    panes_[3]->setText(marked > 0 ? Tr("%1个冲突").arg(marked) : QString());
  }
  // Names past the last file and old names no file has change with the list of files.
  if (state_.Session.Rule().Tab == core::RuleTab::List) {
    panel_->ShowListFit(state_.Session.Entries());
  }
  ShowCommandStates();
}

void MainWindow::OnWeighed() {
  if (state_.Session.TakeWeighed()) FinishCommand();
}

bool MainWindow::Weighing() const {
  return state_.Session.Weighing();
}

bool MainWindow::ReadsTags() const {
  return state_.Session.ReadsTags();
}

void MainWindow::OpenPresets() {
  core::PresetStore store(state_.PresetDirectory);
  // The chain in use is what is saved; without one, the rule of the current page.
  core::RuleChain current =
      chain_->InUse() ? chain_->Chain() : core::RuleChain{{panel_->ReadInputs(), true}};
  PresetWindow window(
      store, dialogs_, current,
      [this](const core::Preset& preset) { chain_->SetChain(preset.Steps); }, this);
  window.exec();
}

void MainWindow::OnRuleChanged() {
  // The tag tab reads every MP3 file of the list; on a long list that takes a while.
  std::optional<WaitCursor> wait;
  const bool chained = chain_->InUse();
  const bool readsTags = chained
                             ? std::any_of(chain_->Chain().begin(), chain_->Chain().end(),
                                           [](const core::ChainStep& step) {
                                             return step.On && step.Rule.Tab == core::RuleTab::Mp3;
                                           })
                             : panel_->currentIndex() == static_cast<int>(core::RuleTab::Mp3);
  if (readsTags && state_.Session.Options().AutoPreview) wait.emplace();
  // While the chain has a step that is on, it names the files, not the current page.
  if (chained) {
    state_.Session.SetChain(chain_->Chain());
  } else {
    state_.Session.SetRule(panel_->ReadInputs());
  }
  FinishCommand();
  // A regular expression that does not compile says why, with the place of the fault.
  // It takes the whole status bar, so that the message is never cut, until mended.
  if (std::optional<core::RegexProblem> problem = state_.Session.Problem()) {
    statusBar()->showMessage(Word(words::RegexProblemText(*problem)));
    ruleProblemShown_ = true;
  } else if (ruleProblemShown_) {
    statusBar()->clearMessage();
    ruleProblemShown_ = false;
  }
}

void MainWindow::Preview() {
  std::optional<WaitCursor> wait;
  if (ReadsTags()) wait.emplace();
  state_.Session.Preview();
  FinishCommand();
}

void MainWindow::ApplySettings() {
  const settings::Settings& s = state_.Settings;
  QColor text = FromColorRef(s.TextColor);
  QColor background = FromColorRef(s.BackColor);
  QPalette palette = list_->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, text);
  list_->setPalette(palette);
  model_->SetColors(text, background);
  QFont font = list_->font();
  font.setFamily(ToQString(s.FontName));
  if (s.FontSize > 0) font.setPointSize(s.FontSize);
  font.setBold(s.FontBold);
  font.setItalic(s.FontItalic);
  list_->setFont(font);
  list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
  // Menus are drawn in the list's background colour.
  QPalette menuPalette = menuBar()->palette();
  menuPalette.setColor(QPalette::Window, background);
  menuPalette.setColor(QPalette::Base, background);
  // Disabled items stay readable on any background: a darker shade of it, not etched.
  QColor disabled = background.lightness() > 100 ? background.darker(190) : background.lighter(190);
  menuPalette.setColor(QPalette::Disabled, QPalette::Text, disabled);
  menuPalette.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
  menuPalette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  menuPalette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
  for (QMenu* menu : findChildren<QMenu*>()) menu->setPalette(menuPalette);
  {
    std::optional<WaitCursor> wait;
    if (ReadsTags() && s.AutoPreview) wait.emplace();
    // The code page first: the preview that follows reads tags with it.
    state_.TagReader.SetLegacyCodePage(s.LegacyCodePage);
    state_.Session.SetPreviewOptions({s.AutoPreview, s.PreviewAll, s.PreviewCount});
  }
  FinishCommand();
}

void MainWindow::AddPaths(const QStringList& paths, const core::AddOptions& options) {
  if (running_) return;
  std::vector<std::string> systemPaths;
  systemPaths.reserve(paths.size());
  for (const QString& path : paths) systemPaths.push_back(QFile::encodeName(path).toStdString());
  core::AddResult result;
  {
    WaitCursor wait;
    result = state_.Session.AddPaths(systemPaths, options);
    FinishCommand();
  }
  // One file is one entry: say how many the list held already, until the next command.
  addNote_ =
      result.AlreadyListed > 0 ? Tr("%1个文件已在列表中").arg(result.AlreadyListed) : QString();
  panes_[1]->setText(addNote_);
  // Whatever was left out (a missing path, a directory that cannot be read, a name
  // that is not UTF-8 and so has no text to be renamed by) is said in one message,
  // as the command line says it.
  if (!result.LeftOut.empty()) {
    dialogs_.Message(this, Word(words::LeftOutReport(result.LeftOut, kLeftOutLines, "\n")),
                     Caption(), QMessageBox::Warning);
  }
}

void MainWindow::AddFiles() {
  // dir.txt is created empty on first use, as a sign that the directory is remembered.
  std::string lastDirPath = state_.LastDirPath;
  if (!lastDirPath.empty() && !platform::PathExists(lastDirPath)) {
    platform::WriteFileReplacing(lastDirPath, {});
  }
  QString start = ToQString(settings::ReadLastDirectory(lastDirPath));
  QStringList paths = dialogs_.OpenFiles(
      this, Tr("请选择文件(可多选)："),
      Tr("所有文件(*.*) (*);;音乐文件(*.mp3;wav;wma) (*.mp3 *.wav *.wma);;"
         "图片文件(*.gif;*.jpg;*.jpeg;*.bmp;*.png) (*.gif *.jpg *.jpeg *.bmp *.png);;"
         "文本文件(*.txt) (*.txt)"),
      start);
  if (paths.isEmpty()) return;
  QString directory = DirectoryOf(paths.first());
  if (!lastDirPath.empty()) settings::WriteLastDirectory(lastDirPath, FromQString(directory));
  // The dialog returns the paths as a list, so a name holding ";" stays whole.
  AddPaths(paths);
}

void MainWindow::AddDroppedFiles(const QStringList& paths) {
  if (paths.isEmpty()) return;
  AddPaths(paths);
}

bool MainWindow::TakeFileDrag(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return false;
  const QStringList paths = LocalPaths(event->mimeData());
  const Qt::DropAction action = FileDropAction(event->possibleActions());
  // Nothing is added while a run is renaming the list's files. A refused drag is
  // still taken here, so that no edit box takes the addresses as text instead.
  if (running_ || paths.isEmpty() || action == Qt::IgnoreAction) {
    event->ignore();
    return true;
  }
  event->setDropAction(action);
  event->accept();
  if (event->type() == QEvent::Drop) AddDroppedFiles(paths);
  return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!TakeFileDrag(event)) event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!TakeFileDrag(event)) event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (!TakeFileDrag(event)) event->ignore();
}

void MainWindow::AddDirectory(const QString& path) {
  settings::Settings& s = state_.Settings;
  DirectoryOptions options{s.IncludeSubfolders, s.IncludeFolders};
  QString dir = path;
  if (dir.isEmpty()) {
    dir = dialogs_.ExistingDirectory(this, Tr("请选择一个目录"), options);
    if (dir.isEmpty()) return;
    // Kept with the other settings when the window closes.
    s.IncludeSubfolders = options.Subfolders;
    s.IncludeFolders = options.Folders;
  }
  AddPaths({dir}, {options.Subfolders, options.Folders});
}

void MainWindow::RunRename() {
  if (running_) return;
  // Without a list every file would fail: nothing to run yet.
  const core::RuleInputs& rule = state_.Session.Rule();
  if (rule.Tab == core::RuleTab::List && !rule.List.List) {
    dialogs_.Message(this, Tr("请先选择名称列表文件。"), Caption(), QMessageBox::Information);
    return;
  }
  core::RunResult result;
  {
    RunningCommand running(*this);
    toolbarActions_[kPreviewButton]->setEnabled(false);
    result = state_.Session.Run(ShowProgress());
  }
  FinishCommand();
  dialogs_.Message(this, Word(words::RenameSummary(result, "\r\n")), Caption(),
                   result.Done == result.Total ? QMessageBox::Information : QMessageBox::Warning);
}

MainWindow::RunningCommand::RunningCommand(MainWindow& window) : window_(window) {
  window_.running_ = true;
  // Menus and buttons cannot start another command meanwhile, and say so by their looks.
  window_.menuBar()->setEnabled(false);
  window_.toolbar_->setEnabled(false);
  window_.panel_->setEnabled(false);
  window_.list_->setEnabled(false);
  window_.cancelButton_->setEnabled(true);
  window_.cancelButton_->show();
}

MainWindow::RunningCommand::~RunningCommand() {
  window_.cancelButton_->hide();
  window_.menuBar()->setEnabled(true);
  window_.toolbar_->setEnabled(true);
  window_.panel_->setEnabled(true);
  window_.list_->setEnabled(true);
  window_.running_ = false;
}

void MainWindow::RecoverUnfinishedRuns() {
  core::JournalStore& store = state_.Session.Journals();
  for (core::Journal& run : core::UnfinishedRuns(store)) {
    QString where = run.Directories.empty() ? QString() : ToQString(run.Directories.front());
    int choice = dialogs_.Choose(this,
                                 Tr("上一次在 %1 中的更名（%2 个文件）没有完成。\r\n"
                                    "请选择完成更名，或撤消已完成的部分。")
                                     .arg(where)
                                     .arg(run.Moves.size()),
                                 Caption(), {Tr("完成更名"), Tr("撤消已完成的部分")});
    if (choice < 0) continue;
    core::RecoveryResult result;
    {
      RunningCommand running(*this);
      result = core::RecoverRun(store, run, choice == 0, ShowProgress());
    }
    panes_[1]->clear();
    FinishCommand();
    dialogs_.Message(
        this, Word(words::RecoverySummary(result, choice == 0, "\r\n")), Caption(),
        result.Failed + result.Elsewhere == 0 ? QMessageBox::Information : QMessageBox::Warning);
  }
}

void MainWindow::UndoFromHistory() {
  if (running_) return;
  core::JournalStore& store = state_.Session.Journals();
  std::vector<core::Journal> runs = core::UndoableRuns(store);
  UndoHistoryWindow window(runs, this);
  if (window.exec() != QDialog::Accepted || window.Chosen() < 0) return;
  core::RecoveryResult result;
  {
    RunningCommand running(*this);
    result = core::UndoKeptRun(store, runs[window.Chosen()], ShowProgress(),
                               &state_.Session.CancelFlagForNewCommand());
  }
  panes_[1]->clear();
  FinishCommand();
  dialogs_.Message(this, Word(words::KeptRunUndoSummary(result, "\r\n")), Caption(),
                   result.Failed + result.Elsewhere == 0 && !result.Cancelled
                       ? QMessageBox::Information
                       : QMessageBox::Warning);
}

// The window stays painted while a run goes on; user input waits for its end.
core::ProgressFn MainWindow::ShowProgress() {
  return [this](int done, int total) {
    panes_[1]->setText(ProgressBar(done, total));
    model_->Sync();
    // Input reaches only the cancel button and Esc: everything else is shut.
    QCoreApplication::processEvents();
  };
}

void MainWindow::RunUndo() {
  if (!dialogs_.Ask(this, Tr("是否真的撤消上一次操作？"), Tr("询问："), QMessageBox::Information)) {
    return;
  }
  if (running_) return;
  core::RunResult result;
  {
    RunningCommand running(*this);
    result = state_.Session.Undo(ShowProgress());
  }
  panes_[1]->clear();
  FinishCommand();
  dialogs_.Message(this, Word(words::UndoSummary(result, "\r\n")), Caption(),
                   result.Done == result.Total ? QMessageBox::Information : QMessageBox::Warning);
}

void MainWindow::DispatchToolbar(int index) {
  if (running_) return;
  addNote_.clear();
  switch (index) {
    case kAddDirectoryButton:
      AddDirectory();
      break;
    case kAddFilesButton:
      AddFiles();
      break;
    case kUndoButton:
      RunUndo();
      break;
    case kPreviewButton:
      Preview();
      break;
    case kRenameButton:
      RunRename();
      break;
    case kHelpButton:
      OpenHelp();
      break;
    default:
      break;
  }
  panes_[1]->setText(addNote_);
}

void MainWindow::OpenFilter() {
  FilterWindow filter(
      dialogs_,
      [this](const core::FilterInput& input) {
        WaitCursor wait;
        core::FilterRefusal refusal = state_.Session.Filter(input);
        FinishCommand();
        return refusal;
      },
      this);
  filter.exec();
}

void MainWindow::OpenHelp() {
  dialogs_.OpenUrl(SitePage("/post/11.html"));
}

void MainWindow::OpenAbout() {
  AboutWindow about(this);
  about.exec();
}

QMenu* MainWindow::PrepareListMenu() {
  bool hasCurrent = list_->selectionModel()->hasSelection();
  bool hasRows = model_->rowCount() > 0;
  MenuAction(QStringLiteral("删除选择的项目菜单"))->setEnabled(hasCurrent);
  for (const char* name : {"清空列表菜单", "全选菜单", "预览菜单"}) {
    MenuAction(QString::fromUtf8(name))->setEnabled(hasRows);
  }
  MenuAction(QStringLiteral("删除无MP3标签项目菜单"))
      ->setEnabled(hasRows && panel_->currentIndex() == static_cast<int>(core::RuleTab::Mp3));
  MenuAction(QStringLiteral("过滤菜单"))->setEnabled(hasRows);
  MenuAction(QStringLiteral("MP3标签信息菜单"))->setEnabled(CurrentRow() >= 0);
  const bool mp3Selected = AnySelectedRow([this](int row) {
    return text::ExtensionMatches(state_.Session.Entries().OldName(row), "MP3");
  });
  MenuAction(QStringLiteral("标签转为Unicode菜单"))->setEnabled(mp3Selected);
  MenuAction(QStringLiteral("标签简繁转换菜单"))->setEnabled(mp3Selected);
  return listMenu_;
}

void MainWindow::ShowListMenu(const QPoint& pos) {
  PrepareListMenu()->exec(list_->viewport()->mapToGlobal(pos));
}

bool MainWindow::AnySelectedRow(const std::function<bool(int)>& test) const {
  // By ranges: a selection of a million rows is one range, not a million indexes.
  const int count = state_.Session.Count();
  for (const QItemSelectionRange& range : list_->selectionModel()->selection()) {
    for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), count - 1); ++row) {
      if (test(row)) return true;
    }
  }
  return false;
}

std::vector<bool> MainWindow::SelectedRows() const {
  std::vector<bool> selected(state_.Session.Count());
  AnySelectedRow([&](int row) {
    selected[row] = true;
    return false;
  });
  return selected;
}

void MainWindow::DeleteSelectedEntries() {
  WaitCursor wait;
  state_.Session.Remove(SelectedRows());
  FinishCommand();
}

void MainWindow::ConvertTagsToUnicode() {
  ConvertSelectedTags([this](const std::vector<bool>& selected, const core::ProgressFn& progress) {
    return state_.Session.ConvertTagsToUnicode(selected, state_.Settings.LegacyCodePage, progress);
  });
}

void MainWindow::ConvertTagsChinese(core::ScriptConversion conversion) {
  ConvertSelectedTags(
      [this, conversion](const std::vector<bool>& selected, const core::ProgressFn& progress) {
        return state_.Session.ConvertTagsChinese(selected, conversion,
                                                 state_.Settings.LegacyCodePage, progress);
      });
}

void MainWindow::ConvertSelectedTags(const TagConversion& convert) {
  if (running_) return;
  core::ConversionResult result;
  {
    RunningCommand running(*this);
    result = convert(SelectedRows(), ShowProgress());
  }
  panes_[1]->clear();
  FinishCommand();
  dialogs_.Message(this, Word(words::ConversionSummary(result, "\r\n")), Caption(),
                   result.Converted + result.Unneeded == result.Total ? QMessageBox::Information
                                                                      : QMessageBox::Warning);
  ConfirmUndecided(result);
}

void MainWindow::ConfirmUndecided(const core::ConversionResult& result) {
  // Each file whose text could be either: both readings, and the user's choice.
  const text::LegacyCodePage legacy = state_.Settings.LegacyCodePage;
  bool converted = false;
  for (const auto& undecided : result.UndecidedEntries) {
    const core::EntryTable& entries = state_.Session.Entries();
    // One text with places, so another language may order and space it as it needs; the
    // three are filled in one pass, so a name holding "%2" stays as it is.
    QString text = Tr("文件：%1\r\n\r\n西文读法：%2\r\n旧标签编码读法：%3\r\n\r\n"
                      "按旧标签编码转换这个文件吗？")
                       .arg(ToQString(entries.OldName(undecided.Entry)),
                            ToQString(text::FromLatin1(undecided.Bytes)),
                            ToQString(text::FromLegacyLossy(undecided.Bytes, legacy)));
    if (!dialogs_.Ask(this, text, Caption(), QMessageBox::Question)) continue;
    state_.Session.ConvertTagsAsLegacy(undecided.Entry, legacy);
    converted = true;
  }
  if (converted) FinishCommand();
}

void MainWindow::DeleteUntaggedEntries() {
  // The entries the tag rule could not name carry a tag status; the selection
  // becomes exactly those rows, and they go.
  list_->clearSelection();
  WaitCursor wait;
  state_.Session.RemoveUntagged();
  FinishCommand();
}

void MainWindow::ClearList() {
  state_.Session.Clear();
  FinishCommand();
}

void MainWindow::OnListDoubleClicked() {
  if (!list_->selectionModel()->hasSelection()) {
    AddFiles();
    return;
  }
  int row = CurrentRow();
  if (row >= 0 && text::ExtensionMatches(state_.Session.Entries().OldName(row), "MP3")) {
    OpenTagEditor(row);
  }
}

int MainWindow::CurrentRow() const {
  int first = -1;
  for (const QItemSelectionRange& range : list_->selectionModel()->selection()) {
    if (first < 0 || range.top() < first) first = range.top();
  }
  return first < state_.Session.Count() ? first : -1;
}

void MainWindow::OpenTagEditorMenu() {
  int row = CurrentRow();
  if (row < 0) return;
  if (!text::ExtensionMatches(state_.Session.Entries().OldName(row), "MP3")) {
    dialogs_.Message(this, Tr("抱歉，该文件不是MP3文件！"), Caption(), QMessageBox::Warning);
    return;
  }
  OpenTagEditor(row);
}

void MainWindow::OpenTagEditor(int row) {
  TagEditorWindow editor(ToQString(state_.Session.Entries().FullPath(row)),
                         state_.Settings.LegacyCodePage, dialogs_, this);
  if (editor.Loaded()) editor.exec();
}

void MainWindow::LayoutMainWindow() {
  // The client area, not the outer frame: the frame's borders belong to the window
  // manager and differ between desktops, and counting them left a strip uncovered.
  // The minimum size keeps both dimensions at least 598×378.
  const QWidget* client = centralWidget();
  panel_->setGeometry(0, 0, client->width(), kPanelHeight);
  int bottom = client->height();
  if (!chain_->isHidden()) {
    bottom = std::max(kListTop, bottom - kChainHeight);
    chain_->setGeometry(0, bottom, client->width(), client->height() - bottom);
  }
  list_->setGeometry(0, kListTop, client->width(), std::max(0, bottom - kListTop));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutMainWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (running_) {
    // Closing while files move stops the run at a safe point first.
    CancelRunning();
    event->ignore();
    return;
  }
  KeepPlace();
  settings::SaveSettings(state_.Settings, state_.ConfigPath);
  settingsSaved_ = true;
  QMainWindow::closeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  const bool inWindow = widget && widget->window() == this;
  const QEvent::Type type = event->type();
  if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && inWindow &&
      widget != this) {
    // Files dragged onto an edit box go into the list as anywhere else on the
    // window; the box would only take their addresses as text.
    if (TakeFileDrag(static_cast<QDropEvent*>(event))) return true;
  }
  if (type == QEvent::ShortcutOverride && inWindow) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (CutsSelection(watched, key)) {
      // Accepted here, the key skips the exit item and goes on to the box.
      event->accept();
      return true;
    }
    // Edit boxes claim Ctrl+D and friends for themselves; the window's menu keys win.
    QKeySequence pressed(key->keyCombination());
    for (QAction* action : menuBar()->findChildren<QAction*>()) {
      if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
        event->ignore();
        return true;
      }
    }
  }
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Delete removes the selected entries whatever the modifiers; the list still sees the key.
    DeleteSelectedEntries();
  }
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick &&
      !list_->indexAt(static_cast<QMouseEvent*>(event)->pos()).isValid()) {
    // A double click on empty space clears the selection first, then adds files.
    list_->clearSelection();
    OnListDoubleClicked();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}
