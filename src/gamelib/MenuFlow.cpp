// The in-game menu flow the games share.
#include "gamelib/MenuFlow.h"

#include <limits>
#include <utility>

#include "core/lang/DSystem.h"
#include "gamelib/CustomControls.h"
#include "gamelib/GameLib.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/SoundManager.h"
#include "gamelib/TextTable.h"

namespace gamelib {

using nuv::lang::DStringArray;
using nuv::lang::DStringArrayPtr;
using nuv::lang::DStringPtr;
using nuv::microedition::lcdui::DImagePtr;

namespace {

// Beyond every screen edge.
constexpr int32_t kFar = std::numeric_limits<int32_t>::max();

bool isSfx(MenuEntry kind) { return kind == MenuEntry::SfxLevel; }

DStringPtr levelText(MenuEntry kind, int32_t level) {
  return isSfx(kind) ? GameMenu::getSfxLevelText(level) : GameMenu::getMusicLevelText(level);
}

// "level" and a number from the highest down to 1, then "exit".
DStringArrayPtr levelEntries(int32_t highest) {
  // The array holds one slot per open level plus the exit, so chooseLevel can map item i back to
  // level highest - i. With highest 3 it holds "level 3", "level 2", "level 1" and "exit".
  DStringArrayPtr items = new DStringArray(highest + 1);
  for (int32_t i = 0; i < highest; ++i) (*items)[i] = TextTable::getString(u"level") + u" " + (highest - i);
  (*items)[highest] = TextTable::getString(u"exit");
  return items;
}

}  // namespace

// A linear scan where the first matching entry wins. An unknown number falls back to the first
// entry, so the table must not be empty.
MenuPage pageOfNumber(std::span<const MenuPageNumber> table, int32_t number) {
  for (const MenuPageNumber& entry : table) {
    if (entry.number == number) return entry.page;
  }
  return table.front().page;
}

// The reverse lookup, with the same first-match rule and the same fallback to the first entry.
int32_t numberOfPage(std::span<const MenuPageNumber> table, MenuPage page) {
  for (const MenuPageNumber& entry : table) {
    if (entry.page == page) return entry.number;
  }
  return table.front().number;
}

// With a picture 20 wide and 10 high, the sign runs from -kFar to 20 across and from -kFar to 10
// down. The bounds are inclusive, so the pen at (20, 10) still counts.
PauseSign PauseSign::topLeft(const DImagePtr& picture) {
  // The default sign has right -1 below left 0, so contains is false everywhere.
  if (picture.isNull()) return {};
  return {-kFar, -kFar, picture->getWidth(), picture->getHeight()};
}

PauseSign PauseSign::topRight(const DImagePtr& picture) {
  if (picture.isNull()) return {};
  // With a screen 240 wide and a picture 20 by 10, the sign is left 221, right kFar, top -kFar,
  // bottom 9.
  return {GameLib::screenWidth - picture->getWidth() + 1, -kFar, kFar, picture->getHeight() - 1};
}

PauseSign PauseSign::bottomLeft(const DImagePtr& picture) {
  if (picture.isNull()) return {};
  // With a screen 320 high and a picture 10 high, the sign starts at y 310 and reaches x 20 on the
  // left.
  return {-kFar, GameLib::screenHeight - picture->getHeight(), picture->getWidth(), kFar};
}

PauseSign PauseSign::bottomRight(const DImagePtr& picture) {
  if (picture.isNull()) return {};
  // Both the left and the top start one pixel inside the picture, as in topRight.
  const int32_t left = GameLib::screenWidth - picture->getWidth() + 1;
  return {left, GameLib::screenHeight - picture->getHeight() + 1, kFar, kFar};
}

MenuFlow::MenuFlow(DStringPtr gameKey, std::span<const MenuEntryKeys> entries, const MenuPages& pages, MenuHooks hooks,
                   MenuStyle style)
    : table(pages.table),
      gameKey_(std::move(gameKey)),
      entries_(entries),
      helpFolder_(pages.helpFolder),
      help_(pages.help),
      menu_(new GameMenu()),
      hooks_(std::move(hooks)),
      style_(style) {
  // The stored sound levels are loaded first because entryTexts reads them for the sound entries'
  // texts.
  SoundManager::loadLevels(gameKey_);
  GameLib::loadChosenTexts();
  const DImagePtr& picture = pages.picture;
  // Laid out before the picture widens the list, the help keeps the plain list's width.
  if (help_ == HelpLayout::OnEnteringAtPlainWidth) layOutHelp(*menu_);
  // The picture goes on only after any plain-width help layout above, since the background changes
  // the width help is broken to.
  if (!picture.isNull()) menu_->setBackground(picture, GameMenu::kListShade);
  // A table with its own menu is loaded with the high scores now and keeps them until endGame or
  // storeScore reloads it.
  if (pages.tableHasItsMenu) {
    tableMenu_ = new GameMenu();
    tableMenu_->loadHighScores(table, gameKey_);
    tableMenu_->mode = GameMenu::MODE_TABLE;
  }
  if (pages.helpHasItsMenu) {
    helpMenu_ = new GameMenu();
    helpMenu_->mode = GameMenu::MODE_HELP;
  }
  // Pages with their own menus take the darker page shade over the same picture.
  for (GameMenu* page : {tableMenu_.get(), helpMenu_.get()}) {
    if (page != nullptr && !picture.isNull()) page->setBackground(picture, GameMenu::kPageShade);
  }
  // This layout runs after the picture is set, so the help is broken to the list's width over the
  // picture. menuOf falls back to the list's menu when help has no menu of its own.
  if (help_ == HelpLayout::OnEntering) layOutHelp(menuOf(MenuPage::Help));
  CustomControls::install(pages.remappableActions, gameKey_, picture);
  // What chose the game in the main menu does nothing on its first page, whichever way it shows.
  ScreenCanvas::clearKeysAndHoldOff();
}

// The static pointer is cleared so that keepScoreAsTheProgramEnds never reaches a destroyed flow.
MenuFlow::~MenuFlow() {
  if (scoreToKeep_ == this) scoreToKeep_ = nullptr;
}

// The pointer is taken by reference so the caller's flow can be released at the end.
void MenuFlow::leave(MenuFlowPtr& flow) {
  if (flow.isNull()) return;
  flow->forgetEndedGame();
  // pauseKept_ is static and shared across games, so a request kept in this game must not carry
  // into the next.
  pauseKept_ = false;
  // A level number typed in this game is not the next game's.
  ScreenCanvas::forgetSequence();
  for (GameMenu* menu : {flow->menu_.get(), flow->tableMenu_.get(), flow->helpMenu_.get()}) {
    if (menu != nullptr) menu->releaseImage();
  }
  CustomControls::current = nullptr;
  // The help lines are static and shared across games; they are cleared so the next game lays out
  // its own.
  GameMenu::helpLines = nullptr;
  GameMenu::helpLineCount = 0;
  flow = nullptr;
}

void MenuFlow::layOutHelp(GameMenu& menu) const { menu.loadHelp(GameLib::helpPath(helpFolder_), nullptr); }

GameMenu& MenuFlow::menuOf(MenuPage page) const {
  if (page == MenuPage::Table && !tableMenu_.isNull()) return *tableMenu_;
  if (page == MenuPage::Help && !helpMenu_.isNull()) return *helpMenu_;
  return *menu_;
}

MenuPage MenuFlow::page() const { return pageOfWords(); }

// Without a state word, page_ is the page last entered. With a state word, a Keys state wins even
// over a page word, because enter never writes the page word for the key set-up.
MenuPage MenuFlow::pageOfWords() const {
  if (words.state == nullptr) return page_;
  const MenuPage page = pageOfNumber(words.states, *words.state);
  if (page == MenuPage::Keys) return page;
  if (words.page != nullptr) return pageOfNumber(words.pages, *words.page);
  // Example: with states {Start: 2, Pause: 2}, state 2 maps to Start because the first match wins.
  // The states are shared, so a set paused flag turns the result into Pause.
  const bool shared = numberOfPage(words.states, MenuPage::Pause) == *words.state;
  return page == MenuPage::Start && shared && words.paused != nullptr && *words.paused ? MenuPage::Pause : page;
}

// Start, Pause, Levels and the game's own pages all count as list pages.
bool MenuFlow::isListPage(MenuPage page) const {
  return page != MenuPage::Help && page != MenuPage::Table && page != MenuPage::Keys;
}

void MenuFlow::update() {
  // A choice may leave the game, which lets its flow go.
  MenuFlowPtr keep = this;
  showStartOnce();
  // The screen is noted so that a choice that switched screens, such as going to the main menu,
  // skips storing a name.
  const GameInterface* screen = GameLib::currentScreen.get();
  // The page is read again from the words each step, because the game may have changed them since.
  page_ = pageOfWords();
  // A level number counts only in a game: in play, or on its pause page. Typed anywhere else (the main
  // menu, this game's other pages, the name entry) it is no game's.
  if (page_ != MenuPage::Pause) ScreenCanvas::forgetSequence();
  if (style_.nameStoredNextStep) storeTypedName();
  switch (page_) {
    case MenuPage::Keys:
      // The set-up counts as closed when there is none or when its update answers anything other
      // than STILL_OPEN.
      if (CustomControls::current.isNull() || CustomControls::current->update() != CustomControls::STILL_OPEN) {
        ScreenCanvas::resetInput();
        keysClosed();
      }
      // Returning here skips the name storing at the end of the step.
      return;
    case MenuPage::Help:
    case MenuPage::Table: {
      GameMenu& menu = menuOf(page_);
      menu.update();
      if (closes(menu)) back();
      break;
    }
    default: {
      GameMenu& menu = *menu_;
      menu.update();
      if (!menu.chosen) break;
      if (page_ == MenuPage::Levels) {
        chooseLevel(menu.selected);
      } else if (page_ >= MenuPage::Own) {
        hooks_.own(page_, menu.selected);
      } else {
        choose(menu.selected);
      }
      break;
    }
  }
  // A flow that stores names at the start of the next step has already done so above.
  if (GameLib::currentScreen.get() != screen || style_.nameStoredNextStep) return;
  storeTypedName();
}

void MenuFlow::paint() {
  showStartOnce();
  // The page is read from the words rather than page_, so a change the game made shows without
  // waiting for update.
  const MenuPage page = pageOfWords();
  if (page != MenuPage::Keys) {
    menuOf(page).paint();
  } else if (!CustomControls::current.isNull()) {
    // Without a picture the key set-up lies on the list's plain backdrop, not over the page shown before.
    if (CustomControls::current->background.isNull()) {
      // Without a picture, the list menu's back colour fills the whole screen behind the key
      // set-up.
      GameLib::graphics->setColor(menu_->backColor);
      GameLib::graphics->fillRect(0, 0, GameLib::screenWidth, GameLib::screenHeight);
    }
    CustomControls::current->paint(GameLib::graphics);
  }
}

bool MenuFlow::closes(const GameMenu& menu) const {
  if (page_ == MenuPage::Table && style_.tableClosesOnFireOrTap) {
    // This ignores menu.closed entirely: only fire held or the pen down closes this table.
    return ScreenCanvas::held[GameAction::Fire] || ScreenCanvas::pointerDown;
  }
  return menu.closed;
}

void MenuFlow::choose(int32_t item) {
  // The item indexes entries_, so the list's items must sit in the same order as the entries.
  const MenuEntry kind = entries_[static_cast<size_t>(item)].kind;
  const bool paused = page_ == MenuPage::Pause;
  switch (kind) {
    case MenuEntry::Start:
      if (paused) {
        resume();
      } else if (words.highestLevel != nullptr && *words.highestLevel > 1) {
        show(MenuPage::Levels);
      } else {
        // A new game forgets any ended score it was keeping before play starts at level 1.
        forgetEndedGame();
        toPlay();
        hooks_.start(1);
      }
      break;
    case MenuEntry::HighScores:
      show(MenuPage::Table);
      break;
    case MenuEntry::Help:
      show(MenuPage::Help);
      break;
    case MenuEntry::SfxLevel:
    case MenuEntry::MusicLevel:
      cycleSoundLevel(item, kind);
      break;
    case MenuEntry::Keys:
      show(MenuPage::Keys);
      break;
    case MenuEntry::Exit:
      if (paused) {
        abandon();
      } else {
        GameLib::showMainMenu();
      }
      break;
    case MenuEntry::Own:
      hooks_.own(page_, item);
      break;
  }
}

void MenuFlow::chooseLevel(int32_t item) {
  // The last item is the exit. With highest 5 there are six items: item 5 goes back to the start
  // page, item 0 starts level 5 and item 4 starts level 1.
  if (item >= menu_->items->length - 1) {
    show(MenuPage::Start);
  } else {
    forgetEndedGame();
    toPlay();
    hooks_.start(*words.highestLevel - item);
  }
}

void MenuFlow::toPlay() {
  pauseKept_ = false;
  // With no input page, the next page entered clears held keys.
  inputPage_.reset();
  ScreenCanvas::holdKeysStillDown();
}

void MenuFlow::resume() {
  inputPage_.reset();
  // What was held as the pause page opened the pause released: it acts again from its next press or repeat.
  ScreenCanvas::liftHoldOff();
  GameLib::canvas->selectKeyMap(ScreenCanvas::kPlayKeyMap);
  // Select and back are cleared along with movement and fire, since pauseRequested would otherwise
  // see them and ask for the pause page again at once.
  ScreenCanvas::held[GameAction::Right] = false;
  ScreenCanvas::held[GameAction::Fire] = false;
  ScreenCanvas::held[GameAction::Left] = false;
  ScreenCanvas::select = false;
  ScreenCanvas::back = false;
  SoundManager::resumeAll();
  hooks_.resume();
}

void MenuFlow::abandon() {
  ScreenCanvas::forgetSequence();
  forgetEndedGame();
  // A game's abandon hook replaces the default of stopping the sound and showing the start page.
  if (hooks_.abandon) {
    hooks_.abandon();
    return;
  }
  SoundManager::stopAll();
  show(MenuPage::Start);
}

void MenuFlow::show(MenuPage page) {
  // A page over the list goes back to it.
  if (isListPage(page_) && !isListPage(page)) returnPage_ = page_;
  build(page);
}

void MenuFlow::build(MenuPage page) {
  page_ = page;
  if (page != MenuPage::Keys) {
    fill(page);
    // The previous page takes the page word before enter overwrites it, so a game that sets
    // previousPage must also keep a page word.
    if (words.previousPage != nullptr) *words.previousPage = *words.page;
    if (style_.pagesTakeFire) ScreenCanvas::held[GameAction::Fire] = false;
    if (style_.inputClockRestarts && page == MenuPage::Table) GameMenu::inputClock = 0;
  }
  // The hook runs after fill but before enter writes the words.
  if (hooks_.built) hooks_.built(page);
  enter(page);
  // The keys that opened the key set-up do not act in it.
  if (page == MenuPage::Keys) ScreenCanvas::clearKeys();
}

void MenuFlow::fill(MenuPage page) {
  GameMenu& menu = menuOf(page);
  // Menus of their own keep their content. Only the list's menu is reset and refilled below.
  if (&menu != menu_.get()) {
    // A page with a menu of its own keeps what the game put in it.
    menu.closed = false;
    return;
  }
  menu.first = 0;
  menu.selected = 0;
  menu.closed = false;
  menu.mode = GameMenu::MODE_LIST;
  if (page == MenuPage::Start || page == MenuPage::Pause) {
    menu.setItems(entries(page == MenuPage::Pause));
  } else if (page == MenuPage::Levels) {
    menu.setItems(levelEntries(*words.highestLevel));
  } else if (page == MenuPage::Help) {
    // Under OnOpening, help is laid out on the list's menu each time the page opens; back clears
    // it again.
    if (help_ == HelpLayout::OnOpening) layOutHelp(menu);
    menu.mode = GameMenu::MODE_HELP;
  } else if (page == MenuPage::Table) {
    // The table is reloaded on each opening so it shows the scores as stored now.
    menu.loadHighScores(table, gameKey_);
    menu.mode = GameMenu::MODE_TABLE;
  }
}

void MenuFlow::enter(MenuPage page) {
  // A key or the pen held from the page before, or from play, does nothing on the page that opens until let
  // go; the page built again while it shows keeps its input, so a repeat there is one more press.
  if (inputPage_ != page) ScreenCanvas::clearKeysAndHoldOff();
  inputPage_ = page;
  shown_ = true;
  page_ = page;
  // A page missing from the states table writes the first entry's number, by numberOfPage's
  // fallback.
  if (words.state != nullptr) *words.state = numberOfPage(words.states, page);
  if (words.page != nullptr && page != MenuPage::Keys) *words.page = numberOfPage(words.pages, page);
  if (words.paused != nullptr && (page == MenuPage::Start || page == MenuPage::Pause)) {
    *words.paused = page == MenuPage::Pause;
  }
}

void MenuFlow::showStartOnce() {
  if (!shown_) show(MenuPage::Start);
}

void MenuFlow::showEntries(bool paused) {
  // Marking the list as shown stops showStartOnce from rebuilding the start page over these
  // entries.
  shown_ = true;
  menu_->setItems(entries(paused));
  menu_->first = 0;
  menu_->selected = 0;
}

DStringArrayPtr MenuFlow::entries(bool paused) {
  if (entryArray.isNull()) return entryTexts(entries_, paused);
  DStringArrayPtr texts = entryTexts(entries_, paused);
  // The game's array is overwritten in place, so it must be at least as long as the entries.
  for (int32_t i = 0; i < texts->length; ++i) (*entryArray)[i] = (*texts)[i];
  return entryArray;
}

void MenuFlow::back() {
  // The flag is cleared so the page does not close again as soon as it next opens.
  menuOf(page_).closed = false;
  // Help laid out as its page opened is read again when the page next opens.
  if (page_ == MenuPage::Help && help_ == HelpLayout::OnOpening) {
    GameMenu::helpLines = nullptr;
    GameMenu::helpLineCount = 0;
  }
  if (!style_.pagesKeepTheList) {
    build(returnPage_);
    return;
  }
  // This finds the entry that opened the page, which is index 2 for Help in kStandardMenu. When no
  // entry matches, the last entry is highlighted because the scan stops there.
  const MenuEntry kind = page_ == MenuPage::Help ? MenuEntry::Help : MenuEntry::HighScores;
  int32_t item = 0;
  while (item + 1 < static_cast<int32_t>(entries_.size()) && entries_[static_cast<size_t>(item)].kind != kind) ++item;
  returnTo(returnPage_, item);
}

void MenuFlow::returnTo(MenuPage page, int32_t item) {
  // The list keeps its items; only its mode, highlight and scroll are put back.
  menu_->mode = GameMenu::MODE_LIST;
  menu_->closed = false;
  menu_->selected = item;
  menu_->first = 0;
  enter(page);
}

void MenuFlow::keysClosed() {
  if (style_.keysKeepTheList) {
    enter(returnPage_);
  } else {
    build(returnPage_);
  }
  // Setting the clock to now makes the list wait its input delay after the set-up closes.
  if (style_.inputClockRestarts) GameMenu::inputClock = nuv::lang::DSystem::currentTimeMillis();
}

void MenuFlow::cycleSoundLevel(int32_t item, MenuEntry kind) {
  const bool sfx = isSfx(kind);
  // The level wraps, so the highest level steps back to 0.
  const int32_t level =
      ((sfx ? SoundManager::getSfxLevel() : SoundManager::getMusicLevel()) + 1) % SoundManager::kLevels;
  (*menu_->items)[item] = levelText(kind, level);
  if (sfx) {
    SoundManager::setSfxLevel(level);
  } else {
    SoundManager::setMusicLevel(level);
  }
  // The level is saved under the game key joined to the sound option's key.
  GameMenu::saveOption(gameKey_ + (sfx ? SoundManager::kSfxLevelOption : SoundManager::kMusicLevelOption), level);
}

bool MenuFlow::pauseRequested(const PauseSign& sign) {
  if (ScreenCanvas::select || ScreenCanvas::back || ScreenCanvas::held[GameAction::Pause]) return true;
  // The default sign is empty, so the pen never counts without a real sign.
  return ScreenCanvas::pointerDown && sign.contains(ScreenCanvas::pointerX, ScreenCanvas::pointerY);
}

void MenuFlow::keepPauseRequest(const PauseSign& sign) { pauseKept_ = pauseKept_ || pauseRequested(sign); }

bool MenuFlow::takeKeptPauseRequest() { return std::exchange(pauseKept_, false); }

void MenuFlow::pause() {
  pauseKept_ = false;
  // Resetting the input page makes show clear the keys held from play on the pause page.
  inputPage_.reset();
  ScreenCanvas::resetInput();
  GameLib::canvas->selectKeyMap(ScreenCanvas::kMenuKeyMap);
  SoundManager::pauseAll();
  show(MenuPage::Pause);
}

void MenuFlow::gameEnded(const MenuFlowPtr& flow, const int32_t* score) {
  if (flow.isNull()) return;
  // Only the pointer is kept here; keepScoreAsTheProgramEnds reads the score through it. The table
  // is captured now in case it changes later.
  flow->endedScore_ = score;
  flow->endedTable_ = flow->table;
  // Only one flow is kept at a time, so a later gameEnded on another flow replaces this one.
  scoreToKeep_ = flow.get();
}

void MenuFlow::gameGoesOn(const MenuFlowPtr& flow) {
  if (!flow.isNull()) flow->forgetEndedGame();
}

void MenuFlow::forgetEndedGame() {
  endedScore_ = nullptr;
  // Only this flow's own claim is dropped; another flow's kept score stays.
  if (scoreToKeep_ == this) scoreToKeep_ = nullptr;
}

bool MenuFlow::endGame(int32_t score) {
  inputPage_.reset();
  // From here the name entry keeps the score, or nothing does.
  forgetEndedGame();
  score_ = score;
  // A level number typed but not yet taken ends with the game.
  ScreenCanvas::forgetSequence();
  GameMenu& scores = menuOf(MenuPage::Table);
  SoundManager::stopAll();
  // The table is reloaded before the check so the score is measured against the stored scores.
  scores.loadHighScores(table, gameKey_);
  GameLib::canvas->selectKeyMap(ScreenCanvas::kMenuKeyMap);
  if (!scores.isHighScore(score)) {
    show(MenuPage::Start);
    return false;
  }
  menu_->showNameEntry();
  scoreToKeep_ = this;
  // enter is used rather than show so the start entries are not rebuilt over the name entry.
  enter(MenuPage::Start);
  return true;
}

bool MenuFlow::nameTyped() const { return menu_->mode == GameMenu::MODE_NAME_ENTRY && GameMenu::nameEntered; }

void MenuFlow::storeScore(DStringPtr name) {
  forgetEndedGame();
  GameMenu& scores = menuOf(MenuPage::Table);
  // Loading first means the new score is added to the table as stored, not to whatever the menu
  // last held.
  scores.loadHighScores(table, gameKey_);
  scores.addHighScore(std::move(name), score_);
  scores.saveHighScores(table, gameKey_);
}

void MenuFlow::keepScoreAsTheProgramEnds() {
  // The reference keeps the flow alive while the score is stored.
  MenuFlowPtr flow = scoreToKeep_;
  if (flow.isNull()) return;
  DStringPtr name;
  if (flow->endedScore_ != nullptr) {
    // The game shows its end and its name entry has not opened: the score goes in only where the entry would.
    flow->score_ = *flow->endedScore_;
    // The table saved at the game's end is used, even if the flow's table has changed since.
    flow->table = flow->endedTable_;
    GameMenu& scores = flow->menuOf(MenuPage::Table);
    scores.loadHighScores(flow->table, flow->gameKey_);
    if (!scores.isHighScore(flow->score_)) {
      flow->forgetEndedGame();
      return;
    }
  } else if (flow->menu_->mode == GameMenu::MODE_NAME_ENTRY) {
    // The name is the keyboard's text typed so far, if a keyboard exists.
    if (!GameMenu::keyboard.isNull()) name = GameMenu::keyboard->text;
  } else {
    return;
  }
  // An empty or missing name falls back to the last accepted name, then to kUnnamed.
  if (name.isNull() || name->length() == 0) name = GameMenu::enteredName;
  if (name.isNull() || name->length() == 0) name = kUnnamed;
  flow->storeScore(name);
}

bool MenuFlow::storeTypedName() {
  if (!nameTyped()) return false;
  storeScore(GameMenu::enteredName);
  // Both flags are cleared so the same name is not stored again on the next step.
  GameMenu::nameEntered = false;
  menu_->mode = GameMenu::MODE_LIST;
  // The keys and the pen that accepted the name are spent.
  ScreenCanvas::held[GameAction::Fire] = false;
  ScreenCanvas::pointerDown = false;
  ScreenCanvas::dragging = false;
  // The start page is set as the return, so closing the table leads there. build is used rather
  // than show so this choice is not overwritten.
  returnPage_ = MenuPage::Start;
  build(MenuPage::Table);
  return true;
}

DStringArrayPtr MenuFlow::entryTexts(std::span<const MenuEntryKeys> entries, bool paused) {
  DStringArrayPtr texts = new DStringArray(static_cast<int32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntryKeys& entry = entries[i];
    DStringPtr text;
    if (entry.kind == MenuEntry::SfxLevel) {
      text = levelText(entry.kind, SoundManager::getSfxLevel());
    } else if (entry.kind == MenuEntry::MusicLevel) {
      text = levelText(entry.kind, SoundManager::getMusicLevel());
    } else {
      const char16_t* key = paused ? entry.pausedKey : entry.key;
      // An entry without a key for this state keeps a null text.
      if (key != nullptr) text = TextTable::getString(key);
    }
    (*texts)[static_cast<int32_t>(i)] = text;
  }
  return texts;
}

}  // namespace gamelib
