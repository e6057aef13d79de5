// The maze of one level: its grid and map file, the movers' cell and wall queries, and its painting.
#include "games/gobbler/MapBase.h"

#include <algorithm>

#include "core/lang/DExceptionBase.h"
#include "gamelib/GameApi.h"
#include "gamelib/GameLib.h"
#include "gamelib/ResourceDamage.h"
#include "games/gobbler/GobblerGame.h"
#include "games/gobbler/GobblerGlobals.h"
#include "games/gobbler/MapRows.h"

namespace gobbler {

using nuv::lang::DStringPtr;
using namespace gamelib::api;

// The grid keeps a one-cell border on every side and is stored row by row, so a 10 x 8 maze holds
// 12 x 10 = 120 cells, and cell (x, y) sits at index x + 12 * y.
MapBase::MapBase(int32_t cols, int32_t rows, int32_t cellWidth, int32_t cellHeight)
    : cells(new CellBaseArray((cols + 2) * (rows + 2))),
      cols(cols),
      rows(rows),
      cellWidth(cellWidth),
      cellHeight(cellHeight) {
  // Every cell gets its own object here. Later code can therefore dereference any in-range cell,
  // and load only rewrites each cell's kind and content.
  for (int32_t i = 0; i < cells->length; ++i) (*cells)[i] = new CellBase();
}

MapBase::~MapBase() {
  playerStart = nullptr;
  cells = nullptr;
}

int32_t MapBase::pixelWidth() { return (cols + 2) * cellWidth - kUncountedWidth; }

int32_t MapBase::pixelHeight() { return (rows + 2) * cellHeight; }

void MapBase::releaseTiles() {
  tileImages = nullptr;
  doorImages = nullptr;
}

// releaseTiles drops only the tile and door pictures. This also drops the chasers' home points,
// the cell animations and the maze picture, and it cancels a pending rebuild.
void MapBase::releaseStatics() {
  rPoint = nullptr;
  rPoint2 = nullptr;
  gPoint = nullptr;
  gPoint2 = nullptr;
  tileImages = nullptr;
  doorImages = nullptr;
  dotAnimation = nullptr;
  powerDotAnimation = nullptr;
  portalAnimation = nullptr;
  mazeImage = nullptr;
  mazeRebuild = false;
}

// Coordinates outside the bordered grid give null instead of wrapping round; buildWalls counts
// that null as wall. With cols 10, x = 11 is the right border and x = 12 gives null.
CellBasePtr MapBase::cellAt(int32_t x, int32_t y) {
  if (x < 0 || x >= cols + 2 || y < 0 || y >= rows + 2) return nullptr;
  return (*cells)[x + (cols + 2) * y];
}

CellBasePtr MapBase::cellAt(pointPtr p) { return cellAt(p->x, p->y); }

CellBasePtr MapBase::getCell(int32_t x, int32_t y) { return cellAt(x, y); }

CellBasePtr MapBase::getCell(pointPtr p) { return cellAt(p->x, p->y); }

// The cell is dereferenced unchecked, so x and y must lie inside the grid. The start points are in
// pixels: at 24-pixel cells, cell (3, 2) starts at (72, 48). A later home or player byte
// overwrites an earlier one.
void MapBase::readCell(int32_t x, int32_t y, int32_t byte) {
  CellBase& c = *cellAt(x, y);
  const int32_t px = x * cellWidth, py = y * cellHeight;
  switch (byte) {
    case data::kOpenCell:
      c.kind = CellBase::OPEN;
      break;
    case data::kWallCell:
      c.kind = CellBase::WALL;
      break;
    case data::kPlayerCell:
      c.kind = CellBase::OPEN;
      playerStart = new vector_3d(px, py);
      break;
    case data::kRedHomeCell:
      c.kind = CellBase::OPEN;
      rPoint = new vector_3d(px, py);
      rPoint2 = new vector_3d(px, py);
      break;
    case data::kGreenHomeCell:
      c.kind = CellBase::OPEN;
      gPoint = new vector_3d(px, py);
      gPoint2 = new vector_3d(px, py);
      break;
    case data::kPortalCell:
      c.kind = CellBase::OPEN;
      c.content = CellBase::PORTAL;
      break;
    case data::kDoorCell:
      c.kind = CellBase::OPEN;
      c.content = CellBase::DOOR;
      break;
    case data::kDotCell:
    case data::kPowerDotCell:
      // The dots count in every mode, but only the dot mode lays them out.
      c.kind = CellBase::OPEN;
      c.content = byte == data::kDotCell ? CellBase::DOT : CellBase::POWER_DOT;
      if (gameMode != GobblerGame::MODE_DOTS) c.content = CellBase::EMPTY;
      ++dotCount;
      break;
    default:
      break;
  }
}

// Every cell is first reset to an empty wall, so the border stays wall. A missing file or start
// gives false with loadFailure set; a wrong row count goes through ResourceDamage::refuse instead.
bool MapBase::load(DStringPtr fileName) {
  dotCount = 0;
  loadFailure = nullptr;
  playerStart = nullptr;
  for (int32_t i = 0; i < cells->length; ++i) {
    (*cells)[i]->kind = CellBase::WALL;
    (*cells)[i]->content = CellBase::EMPTY;
  }
  nuv::io::DInputStreamPtr stream = GameLib::loadFile(fileName);
  if (stream.isNull()) {
    loadFailure = "the file is missing";
    return false;
  }
  // The reader is handed cols, so every row must be exactly that wide. Map row n fills grid row n,
  // columns 1 to cols, from cells[0] to cells[cols - 1].
  gamelib::ResourceDamage::reading(fileName, [&] {
    MapRows map(*stream, fileName, cols);
    stream->close();
    for (std::string_view cells; map.next(cells);) {
      // Rows past the grid are counted, and the map refused below.
      if (map.rows() > rows) continue;
      for (int32_t x = 1; x <= cols; ++x) readCell(x, map.rows(), static_cast<unsigned char>(cells[x - 1]));
    }
    // The count includes the skipped rows. With rows 20 and a 22-row map, rows 21 and 22 are
    // skipped, count is 22 and the map is refused.
    const int32_t count = map.rows();
    if (count != rows) {
      gamelib::ResourceDamage::refuse(fileName, ((DStringPtr(u"the map has ") + count) +
                                                 (count == 1 ? u" row" : u" rows") + u"; the maze has " + rows) +
                                                    u", measured from the first map");
    }
  });
  if (playerStart.isNull()) {
    loadFailure = "the map has no start for the player";
  } else if (rPoint.isNull() || gPoint.isNull()) {
    loadFailure = "the map has no start for the chasers";
  }
  return loadFailure == nullptr;
}

// The test is half-open, so a point on the right or bottom edge lies outside.
bool MapBase::containsPoint(rectanglePtr r, pointPtr p) {
  return r->left <= p->x && p->x < r->right && r->top <= p->y && p->y < r->bottom;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool MapBase::rectsOverlap(rectanglePtr a, rectanglePtr b) {
  return b->left < a->right && b->top < a->bottom && a->left < b->right && a->top < b->bottom;
}

bool MapBase::hitsWall(rectanglePtr r, bool doorsBlock) {
  // The scan covers only the cells under the rectangle, clamped to the bordered grid. The right
  // and bottom edges' cells are included, and rectsOverlap rejects them when they only touch.
  const int32_t c0 = std::max(r->left / cellWidth, 0), c1 = std::min(r->right / cellWidth, cols + 1);
  const int32_t r0 = std::max(r->top / cellHeight, 0), r1 = std::min(r->bottom / cellHeight, rows + 1);
  for (int32_t row = r0; row <= r1; ++row) {
    for (int32_t column = c0; column <= c1; ++column) {
      CellBase& c = *cellAt(column, row);
      const bool blocks = c.kind == CellBase::WALL || (doorsBlock && c.content == CellBase::DOOR);
      if (blocks && rectsOverlap(c.rect, r)) return true;
    }
  }
  return false;
}

void MapBase::paintCells(int32_t style, bool overlayPass) {
  // The drawing target is switched to the maze picture; paint restores the previous target
  // afterwards.
  GameImage::graphics = mazeImage->getGraphics();
  for (int32_t row = 0; row <= rows + 1; ++row) {
    for (int32_t column = 0; column <= cols + 1; ++column) {
      cellAt(column, row)->paint(cellWidth * column, cellHeight * row, style, overlayPass);
    }
  }
}

void MapBase::paint(int32_t x, int32_t y, int32_t style, bool overlayPass) {
  DGraphicsPtr target = GameImage::graphics;
  // The full repaint runs on a base pass after buildWalls sets mazeRebuild, and the overlay
  // repaint runs when mapDirty is set. Otherwise the cached picture is only drawn.
  if (!overlayPass && mazeRebuild) {
    mazeRebuild = false;
    paintCells(style, false);
    GameImage::graphics = target;
  } else if (overlayPass && mapDirty) {
    paintCells(style, true);
    GameImage::graphics = target;
    mapDirty = false;
  }
  GameLib::graphics->drawImageOpaque(mazeImage, x, y, DGraphics::TOP_LEFT);
}

}  // namespace gobbler
