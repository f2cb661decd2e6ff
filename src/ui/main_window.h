// The working window: menus, toolbar, rule panel, file list and status bar. Its
// handlers read controls, call core and write the results back.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <vector>

#include "core/chinese_script.h"
#include "core/rename_run.h"
#include "core/tag_conversion.h"
#include "ui/app_state.h"
#include "ui/window_helpers.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;
class QToolBar;
class Dialogs;
class FileListModel;
class RulePanel;
class ChainPanel;
class QPushButton;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(AppState& state, Dialogs& dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Toolbar button positions (separators count).
  enum ToolbarButton {
    kAddDirectoryButton = 0,
    kAddFilesButton = 1,
    kUndoButton = 3,
    kPreviewButton = 4,
    kRenameButton = 5,
    kHelpButton = 7,
    kToolbarButtonCount = 8
  };

  // The preview commands (toolbar 预览, menu 预览(&V)).
  void Preview();
  // Whether conflicts are still being weighed in the background.
  bool Weighing() const;
  void ApplySettings();
  void AddFiles();
  void AddDirectory(const QString& path = {});
  // Adds what was dropped as the session adds paths: the files first, each under its
  // own directory, then the files of each dropped directory.
  void AddDroppedFiles(const QStringList& paths);
  void DispatchToolbar(int index);
  // The tab control and the list share the client area's width; the list takes the
  // height below the tab control.
  void LayoutMainWindow();
  // Computes the context menu's states; shown at pos unless it is null.
  QMenu* PrepareListMenu();
  // At start: a run that a crash cut short is finished or taken back, as the user
  // chooses (完成更名 / 撤消已完成的部分), or left for later.
  void RecoverUnfinishedRuns();
  // 撤消历史…: undoes one of the kept runs, chosen from a list.
  void UndoFromHistory();
  QAction* MenuAction(const QString& objectName) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void CreateToolbar();
  void CreateStatusBar();
  // The size and place config.ini keeps, or the default size in the middle of the
  // screen when it keeps none; and back into the settings, when the window closes.
  void RestorePlace();
  void KeepPlace();
  void ShowCommandStates();
  void ShowCount();
  void FinishCommand();
  // Shows the marks the session weighed beside the window, if still wanted.
  void OnWeighed();
  // Adds files and directories by their paths, as a drop does.
  void AddPaths(const QStringList& paths, const core::AddOptions& options = {});
  // Takes a drag of files over any part of the window, its edit boxes included, and
  // adds the files on the drop; false for a drag that is not of files.
  bool TakeFileDrag(QDropEvent* event);
  void OnRuleChanged();
  // 预设…: the presets, saved from the rule or chain in use and loaded into the chain.
  void OpenPresets();
  bool ReadsTags() const;
  core::ProgressFn ShowProgress();
  // The wait cursor and the commands shut for the time of a rename or undo run.
  class RunningCommand {
   public:
    explicit RunningCommand(MainWindow& window);
    ~RunningCommand();

   private:
    MainWindow& window_;
    WaitCursor wait_;
  };
  void RunRename();
  void RunUndo();
  // Asks the run or undo in progress to stop after its current move (取消, Esc).
  void CancelRunning();
  void OpenFilter();
  void OpenHelp();
  void OpenAbout();
  void ShowListMenu(const QPoint& pos);
  void OnListDoubleClicked();
  // The first selected row, -1 for none.
  int CurrentRow() const;
  void OpenTagEditorMenu();
  void OpenTagEditor(int row);
  void DeleteSelectedEntries();
  void ClearList();
  void DeleteUntaggedEntries();
  // Whether test holds for a selected row, asked row by row until it does.
  bool AnySelectedRow(const std::function<bool(int)>& test) const;
  // The selected rows as flags, one per entry.
  std::vector<bool> SelectedRows() const;
  void ConvertTagsToUnicode();
  void ConvertTagsChinese(core::ScriptConversion conversion);
  // Runs a tag conversion over the selected rows with the progress shown, then
  // shows its summary.
  using TagConversion =
      std::function<core::ConversionResult(const std::vector<bool>&, const core::ProgressFn&)>;
  void ConvertSelectedTags(const TagConversion& convert);
  void ConfirmUndecided(const core::ConversionResult& result);

  AppState& state_;
  Dialogs& dialogs_;
  RulePanel* panel_ = nullptr;
  ChainPanel* chain_ = nullptr;
  QPushButton* addStep_ = nullptr;
  // Whether the chain's area was shown when last laid out.
  bool chainShown_ = false;
  QTableView* list_ = nullptr;
  FileListModel* model_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  std::array<QAction*, kToolbarButtonCount> toolbarActions_{};
  static constexpr int kPaneCount = 4;
  static constexpr int kCountPaneWidth = 80;
  std::array<QLabel*, kPaneCount> panes_{};
  // Shown while a run goes on, to stop it.
  QPushButton* cancelButton_ = nullptr;
  // What the last adding has to say in the progress pane (files listed already).
  QString addNote_;
  // The status bar says why the rule names nothing (a regular expression).
  bool ruleProblemShown_ = false;
  // Set while a rename or undo run goes on: nothing else may change the list then.
  bool running_ = false;
  QMenu* listMenu_ = nullptr;
  bool settingsSaved_ = false;
};
