// The 预设 window: the presets of the settings directory, saved from the rule or chain
// in use, loaded into the chain, renamed, deleted, exported to and imported from files.
#pragma once

#include <QDialog>
#include <functional>

#include "core/preset_store.h"

class QListWidget;
class QPushButton;
class Dialogs;

class PresetWindow : public QDialog {
  Q_OBJECT
 public:
  // current: the rule or chain the save button keeps; load: takes a loaded preset.
  PresetWindow(core::PresetStore& store, Dialogs& dialogs, core::RuleChain current,
               std::function<void(const core::Preset&)> load, QWidget* parent = nullptr);

  void Save();
  void Load();
  void Rename();
  void Delete();
  void Export();
  void Import();

 private:
  void Fill(const std::string& select);
  // The listed preset chosen in the list, if any.
  const core::PresetStore::Listed* Selected() const;
  // The preset chosen, read; says why when it cannot be read.
  std::optional<core::Preset> ReadSelected();
  // A name typed for a preset (internal text); nullopt when cancelled or empty.
  std::optional<std::string> AskName(const QString& title, const std::string& initial);
  // Saves, asking first when the name is taken; false when not saved.
  bool SaveAsked(const core::Preset& preset);
  void Tell(const QString& text);
  void ShowButtonStates();

  core::PresetStore& store_;
  Dialogs& dialogs_;
  core::RuleChain current_;
  std::function<void(const core::Preset&)> load_;
  std::vector<core::PresetStore::Listed> listed_;
  QListWidget* list_ = nullptr;
  QPushButton* loadButton_ = nullptr;
  QPushButton* rename_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* export_ = nullptr;
};
