// The main menu: the entry table, the grid layout and its icon motion, navigation with wrap-around, the
// title slide, and starting the chosen screen.
#include "gamelib/MainMenu.h"

#include <array>
#include <cstdlib>
#include <string>

#include "core/lang/DExceptionBase.h"
#include "gamelib/GameLib.h"
#include "gamelib/ResourceDamage.h"
#include "gamelib/ScreenCanvas.h"
#include "gamelib/TextTable.h"

namespace gamelib {

using nuv::lang::catchException;
using nuv::lang::DExceptionBase;
using nuv::lang::DStringArray;
using nuv::lang::DStringArrayPtr;
using nuv::lang::DStringPtr;
using nuv::microedition::lcdui::DGraphics;
namespace ExceptionCode = nuv::lang::ExceptionCode;

namespace {

constexpr int32_t kStartDelayMs = 1000;
constexpr int32_t kChooseDelayMs = 1700;
constexpr int32_t kTitleSlideMs = 200;
// Speeds are in the same 16.16 fixed point as fixed(), so one pixel is 0x10000 and this is under
// half a pixel per step.
constexpr int32_t kAcceleration = 0x7000;
constexpr int32_t kKick = 0x15000;
constexpr int32_t kFlyOutFactor = 5;
constexpr int32_t kTitleMargin = 20;
constexpr const char16_t* kIconTable = u"menu/icons";
constexpr const char16_t* kBackground = u"menu/back";

// Pixels to 16.16 fixed point: 10 becomes 655360, and shifting right by 16 gives the pixels back.
int32_t fixed(int32_t pixels) { return pixels << 16; }

// One axis of an icon: hard braking while it moves away from its target, a gentle pull towards it.
void moveAxis(int32_t& pos, int32_t& vel, int32_t target) {
  // Moving away from the target (vel > 0 while above it) brakes by a whole acceleration; otherwise
  // the pull is a quarter of it.
  if (pos > target) {
    vel -= vel > 0 ? kAcceleration : kAcceleration >> 2;
  } else if (pos < target) {
    vel += vel < 0 ? kAcceleration : kAcceleration >> 2;
  }
  // Snaps once both the distance and the speed are under one acceleration. Example: pos = target +
  // 0x1000 and vel = 0x100 gives vel = -0x6F00, and both tests pass, so the icon stops exactly on
  // target instead of oscillating around it.
  if (std::abs(target - pos) < kAcceleration && std::abs(vel) < kAcceleration) {
    vel = 0;
    pos = target;
  }
  pos += vel;
}

}  // namespace

// Drops the references to the title strings, background and icon arrays.
MainMenu::~MainMenu() {
  titles = nullptr;
  background = nullptr;
  icons = nullptr;
  selectedIcons = nullptr;
}

void MainMenu::init() {
  // Whatever chose the way here (a game's "exit", More Games' back) does nothing in this menu.
  ScreenCanvas::clearKeysAndHoldOff();
  // Titles in the chosen language, whatever texts a game loaded last; without the file they stay.
  GameLib::loadChosenTexts();

  chooseDelay = kChooseDelayMs;
  titleInTime = kTitleSlideMs;
  titleOutTime = kTitleSlideMs;
  // STATE_START waits this long, then runState calls hideTitle, whose slide-out ends by showing
  // the first cell's title.
  timer = kStartDelayMs;
  state = STATE_START;
  gameChosen = exitChosen = titleShown = false;

  background = GameLib::loadImage(kBackground);
  // A copy of the entry list; the entry count sizes titles, both icon arrays and the three
  // position vectors.
  const MenuList list = GameLib::menuList;
  const int32_t entries = static_cast<int32_t>(list.size());
  titles = new DStringArray(entries);
  for (int32_t i = 0; i < entries; ++i) (*titles)[i] = TextTable::getString(list[i].names.titleKey);

  GameImage::loadImageTable(kIconTable);
  icons = new GameImageArray(entries);
  selectedIcons = new GameImageArray(entries);
  for (int32_t i = 0; i < entries; ++i) {
    // Every icon is painted: one the table lacks ends the menu here, by name, not in a later paint.
    (*icons)[i] = GameImage::require(list[i].names.icon);
    (*selectedIcons)[i] = GameImage::require(list[i].names.selectedIcon);
  }

  // Steps come from entry 0's icon, so the list needs at least one entry; rows overlap by two
  // pixels.
  GameImagePtr first = (*icons)[0];
  columnStep = first->w;
  rowStep = first->h - 2;
  acceleration = kAcceleration;
  row = column = 0;

  // Cells hold entry indices into menuList or kEmptyCell, and the layout is chosen by whether More
  // Games is shown.
  const Grid& cells = GameLib::showMoreGames ? kMoreGamesGrid : kPlainGrid;
  rows = cells.rows;
  columns = cells.columns;
  for (int32_t r = 0; r < kMaxRows; ++r) {
    for (int32_t c = 0; c < kMaxColumns; ++c) grid[r][c] = cells.cells[r][c];
  }
  // Indexed by entry number, not by cell, so every value in grid must be below entries.
  targetPos.assign(static_cast<size_t>(entries), {});
  currentPos.assign(static_cast<size_t>(entries), {});
  velocity.assign(static_cast<size_t>(entries), {});
  layout();
  // Choosing this entry ends the application in runState instead of starting a screen.
  exitEntry = indexOfRow(list, MenuRowKind::Exit);
  shownEntry = grid[0][0];
}

MainMenu::Vec MainMenu::gridCentre() const {
  int32_t fontHeight = GameLib::font(GameLib::FONT_HUD1)->getHeight();
  // Bottom-anchored: the grid's middle sits half its height plus two HUD font lines above the
  // screen's bottom.
  return {GameLib::screenWidth >> 1, GameLib::screenHeight - (((rows - 1) * rowStep) >> 1) - 2 * fontHeight};
}

MainMenu::Vec MainMenu::cellOffset(int32_t r, int32_t c) const {
  // Columns are centred on their middle one: 3 columns of step 40 give -40, 0 and 40. Rows use
  // rows, not rows - 1, so 2 rows of step 30 give -30 and 0.
  return {-(((columns - 1) * columnStep) >> 1) + c * columnStep, -((rows * rowStep) >> 1) + r * rowStep};
}

void MainMenu::layout() {
  Vec centre = gridCentre();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      int32_t e = grid[r][c];
      if (e == kEmptyCell) continue;
      Vec d = cellOffset(r, c);
      // The icons start beyond their places, drift further out and are pulled in.
      int32_t k = ((r + c) >> 2) + 3;
      targetPos[e] = {fixed(centre.x + d.x), fixed(centre.y + d.y)};
      currentPos[e] = {fixed(centre.x + k * d.x), fixed(centre.y + k * d.y)};
      velocity[e] = {d.x << 10, d.y << 10};
    }
  }
}

void MainMenu::showTitle() {
  if (state == STATE_TITLE_IN) return;
  // Reversing a slide-out starts the slide-in from the height already showing, so the title does
  // not jump.
  timer = state == STATE_TITLE_OUT ? titleOutTime - timer : titleInTime;
  state = STATE_TITLE_IN;
}

void MainMenu::hideTitle() {
  if (state == STATE_TITLE_OUT) return;
  if (state == STATE_TITLE_IN) {
    timer = titleInTime - timer;
  } else {
    // A title never shown gets timer 0, so the next runState ends the slide-out at once.
    timer = titleShown ? titleOutTime : 0;
  }
  state = STATE_TITLE_OUT;
}

void MainMenu::update() {
  move();
  // Input is taken only while idle or while a title slides; STATE_START and STATE_CHOSEN ignore
  // it.
  if (state == STATE_IDLE || state == STATE_TITLE_IN || state == STATE_TITLE_OUT) handleInput();
  runState();
}

void MainMenu::move() {
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      int32_t e = grid[r][c];
      if (e == kEmptyCell) continue;
      moveAxis(currentPos[e].x, velocity[e].x, targetPos[e].x);
      moveAxis(currentPos[e].y, velocity[e].y, targetPos[e].y);
    }
  }
}

void MainMenu::kick(int32_t entry, int32_t dx, int32_t dy) {
  velocity[entry].x += dx;
  velocity[entry].y += dy;
}

void MainMenu::stepBackward() {
  // Steps left past empty cells. At a row's start it wraps to the last column of the row above,
  // trying each row at most once.
  int32_t c = column - 1;
  while (c >= 0 && grid[row][c] == kEmptyCell) --c;
  if (c >= 0) {
    column = c;
    kick(grid[row][column], -kKick, 0);
    return;
  }
  column = columns - 1;
  for (int32_t tries = 0; tries < rows; ++tries) {
    row = (row + rows - 1) % rows;
    if (grid[row][column] != kEmptyCell) break;
  }
  kick(grid[row][column], 0, -kKick);
}

void MainMenu::stepForward() {
  // Mirror of stepBackward: right within the row, then the first column of the next row, with
  // wrap-around.
  int32_t c = column + 1;
  while (c < columns && grid[row][c] == kEmptyCell) ++c;
  if (c < columns) {
    column = c;
    kick(grid[row][column], kKick, 0);
    return;
  }
  column = 0;
  for (int32_t tries = 0; tries < rows; ++tries) {
    row = (row + 1) % rows;
    if (grid[row][column] != kEmptyCell) break;
  }
  kick(grid[row][column], 0, kKick);
}

void MainMenu::stepRow(int32_t direction) {
  // Wraps vertically; the added rows keeps the modulo operand non-negative when direction is -1.
  for (int32_t tries = 0; tries < rows; ++tries) {
    row = (row + rows + direction) % rows;
    if (grid[row][column] != kEmptyCell) break;
  }
  kick(grid[row][column], 0, direction * kKick);
}

void MainMenu::stepColumn(int32_t direction) {
  // Wraps horizontally, skipping empty cells in the current row for at most one full turn.
  for (int32_t tries = 0; tries < columns; ++tries) {
    column = (column + columns + direction) % columns;
    if (grid[row][column] != kEmptyCell) break;
  }
  kick(grid[row][column], direction * kKick, 0);
}

void MainMenu::handleInput() {
  bool* held = ScreenCanvas::held;
  // The order sets priority when several keys are held; only Special1 and Special2 stay held, so
  // they move on every update.
  if (held[GameAction::Special1]) {
    // Held, these keep moving on every step.
    stepBackward();
    hideTitle();
  } else if (held[GameAction::Special2]) {
    stepForward();
    hideTitle();
  } else if (held[GameAction::Up] || held[GameAction::Down]) {
    int32_t direction = held[GameAction::Up] ? -1 : 1;
    // Clearing the key makes one press move one row; a new press is needed to move again.
    held[direction < 0 ? GameAction::Up : GameAction::Down] = false;
    stepRow(direction);
    hideTitle();
  } else if (held[GameAction::Fire] || ScreenCanvas::select) {
    // Fire or select with the pen down counts as a tap, so a press outside every icon chooses
    // nothing.
    if (ScreenCanvas::pointerDown) {
      tapIcon();
    } else {
      choose();
    }
  } else if (ScreenCanvas::pointerDown) {
    tapIcon();
  } else if (held[GameAction::Left] || held[GameAction::Right]) {
    int32_t direction = held[GameAction::Left] ? -1 : 1;
    held[direction < 0 ? GameAction::Left : GameAction::Right] = false;
    stepColumn(direction);
    hideTitle();
  }
}

bool MainMenu::tapIcon() {
  // Cleared first so the same tap is not handled again on the next update, hit or miss.
  ScreenCanvas::pointerDown = false;
  int32_t px = ScreenCanvas::pointerX, py = ScreenCanvas::pointerY;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      int32_t e = grid[r][c];
      if (e == kEmptyCell) continue;
      GameImagePtr icon = (*icons)[e];
      int32_t x = (currentPos[e].x >> 16) - (icon->w >> 1);
      int32_t y = (currentPos[e].y >> 16) - (icon->h >> 1);
      // The hit box is the icon as drawn at its current, possibly still moving, position, edges
      // included.
      if (px < x || px > x + icon->w || py < y || py > y + icon->h) continue;
      row = r;
      column = c;
      choose();
      return true;
    }
  }
  return false;
}

// Flies every other icon out to five times its offset and pulls the chosen one to the screen's
// centre; runState acts once chooseDelay has run out.
void MainMenu::choose() {
  int32_t e = grid[row][column];
  state = STATE_CHOSEN;
  exitChosen = e == exitEntry;
  gameChosen = !exitChosen;
  shownEntry = e;
  timer = chooseDelay;
  Vec centre = gridCentre();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (grid[r][c] == kEmptyCell) continue;
      Vec d = cellOffset(r, c);
      targetPos[grid[r][c]] = {fixed(centre.x + kFlyOutFactor * d.x), fixed(centre.y + kFlyOutFactor * d.y)};
    }
  }
  targetPos[e] = {fixed(GameLib::screenWidth >> 1), fixed(GameLib::screenHeight >> 1)};
}

void MainMenu::runState() {
  if (state == STATE_IDLE) return;
  // The timer may end below zero; paint clamps it back to 0.
  if (timer > 0) timer -= GameLib::kStepMs;
  // titleShown is set on the slide-in's first step, so paint draws it while it rises.
  if (state == STATE_TITLE_IN) titleShown = true;
  if (timer > 0) return;
  switch (state) {
    case STATE_START:
      hideTitle();
      break;
    case STATE_CHOSEN:
      if (exitChosen) {
        GameLib::instance->notifyDestroyed();
      } else {
        startChosen();
      }
      break;
    case STATE_TITLE_IN:
      state = STATE_IDLE;
      break;
    case STATE_TITLE_OUT:
      titleShown = false;
      if (gameChosen || exitChosen) {
        state = STATE_CHOSEN;
        timer = chooseDelay;
      } else {
        // After any slide-out with nothing chosen, the title of the cell now selected slides in,
        // which is how navigation changes the title.
        shownEntry = grid[row][column];
        showTitle();
      }
      break;
    default:
      break;
  }
}

void MainMenu::startChosen() {
  // An entry with no screen factory only brings the icons back to the grid.
  GameInterface* (*make)() = GameLib::menuList[static_cast<size_t>(grid[row][column])].newScreen;
  if (make == nullptr) {
    returnToGrid();
    return;
  }
  GameInterfacePtr screen = make();
  GameLib::currentScreen = screen;
  // Forgets earlier missing resources before the new screen loads its own.
  ResourceDamage::forgetMissing();
  try {
    screen->init();
  } catch (DExceptionBase* e) {
    std::unique_ptr<DExceptionBase> failure = catchException(e, ExceptionCode::Exception);
    GameLib::report((GameLib::narrow((*titles)[grid[row][column]]->chars()) + " could not start").c_str(), *failure);
    // The half-built game goes, whatever its leave meets on the way; the menu stays, with its icons' picture
    // loaded again in place of the game's.
    GameLib::currentScreen = this;
    nuv::lang::dropException(ExceptionCode::Exception, [&] { screen->leave(); });
    GameImage::loadImageTable(kIconTable);
    returnToGrid();
  }
}

// Pulls the icons back to their cells; STATE_START with timer 0 hides the title on the next step
// and then shows the current one.
void MainMenu::returnToGrid() {
  gameChosen = exitChosen = false;
  Vec centre = gridCentre();
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      if (grid[r][c] == kEmptyCell) continue;
      Vec d = cellOffset(r, c);
      targetPos[grid[r][c]] = {fixed(centre.x + d.x), fixed(centre.y + d.y)};
    }
  }
  state = STATE_START;
  timer = 0;
}

void MainMenu::paint() {
  DGraphics& g = *GameLib::graphics;
  const int32_t w = GameLib::screenWidth, h = GameLib::screenHeight;
  if (!background.isNull()) g.drawImageOpaque(background, w >> 1, h >> 1, DGraphics::CENTRE);
  // Keeps paintTitle's slide fraction from going negative after runState overshoots.
  if (timer < 0) timer = 0;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      int32_t e = grid[r][c];
      if (e == kEmptyCell) continue;
      GameImagePtr icon = r == row && c == column ? (*selectedIcons)[e] : (*icons)[e];
      icon->paint((currentPos[e].x >> 16) - (icon->w >> 1), (currentPos[e].y >> 16) - (icon->h >> 1));
    }
  }
  if (titleShown) paintTitle();
}

void MainMenu::paintTitle() {
  const int32_t w = GameLib::screenWidth, h = GameLib::screenHeight;
  ImageFontPtr font = GameLib::font(GameLib::FONT_HUD1);
  DStringPtr title = (*titles)[shownEntry];
  int32_t f = font->getHeight();
  bool twoLines = font->stringWidth(title) > w - kTitleMargin;
  // Example: a 10-pixel font gives a 12-pixel block on one line, and halfway through a 200 ms
  // slide-in 6 pixels show above the bottom.
  int32_t block = twoLines ? 2 * f + 3 : f + 2;
  int32_t visible = block;
  if (state == STATE_TITLE_IN) visible = block * (titleInTime - timer) / titleInTime;
  if (state == STATE_TITLE_OUT) visible = block * timer / titleInTime;
  int32_t y = h - visible;
  if (!twoLines) {
    font->drawStringOnScreen(title, w >> 1, y, DGraphics::TOP_CENTRE);
    return;
  }
  DStringArrayPtr words = TextTable::split(title, u' ');
  // Only the first two words are drawn, and a title with fewer than two words draws nothing.
  if (words->length < 2) return;
  font->drawStringOnScreen((*words)[0], w >> 1, y, DGraphics::TOP_CENTRE);
  font->drawStringOnScreen((*words)[1], w >> 1, y + f, DGraphics::TOP_CENTRE);
}

}  // namespace gamelib
