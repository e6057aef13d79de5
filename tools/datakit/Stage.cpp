// The staging step: turns the sources under data/ into the archive's tree of finished files.
#include "Stage.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Atlas.h"
#include "DataError.h"
#include "GameTable.h"
#include "Generators.h"
#include "Sound.h"
#include "TextTables.h"

namespace fs = std::filesystem;

namespace datakit {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path.string(), 0, "cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Bytes readBytes(const fs::path& path) {
  std::string text = readFile(path);
  return Bytes(text.begin(), text.end());
}

namespace {

// Each screen size's width must be a multiple of this width, and its scale is the quotient: a
// 480-wide size draws at scale 2.
constexpr int kBaseWidth = 240;

std::string generic(const fs::path& p) { return p.generic_string(); }

// The caller must already know that s ends with tail; every caller here checks ends_with first, or
// strips an ending it has just matched.
std::string stripTail(const std::string& s, const std::string& tail) { return s.substr(0, s.size() - tail.size()); }

// A source is laid out in the archive's tree; a folder named "all" stands for every screen
// size's folder, and folders or files starting with '_' are sources used by other sources.
struct Target {
  std::string name;
  // Points into sizes_ or at unscaled_, so it stays valid for as long as the Stager lives.
  const ScreenSize* size;
};

class Stager {
 public:
  // Screen sizes, palette and charset are all read here, before run, and any unreadable or
  // malformed one throws DataError. The font and sprite steps depend on all three.
  Stager(const fs::path& dataDir, const std::string& fontDir) : renderer_(fontDir) {
    context_.dataDir = fs::absolute(dataDir);
    context_.renderer = &renderer_;
    sizes_ = readScreenSizes(context_.dataDir);
    fs::path palette = context_.dataDir / "palette.txt";
    context_.palette = Palette::parse(readFile(palette), palette.string());
    fs::path charset = context_.dataDir / "charset.txt";
    std::string chars = readFile(charset);
    // Line breaks only lay out the charset file; every other character in it is a glyph that each
    // font must be able to draw.
    chars.erase(std::remove(chars.begin(), chars.end(), '\n'), chars.end());
    context_.charset = fromUtf8(chars, charset.string(), 1);
  }

  // Walks data/, skipping any path with a component that starts with '_' or '.', and not
  // descending into such folders. An ".atlas" folder counts as one source and its contents are not
  // walked. Loose files at the top of data/ are never sources.
  Staged run() {
    std::vector<fs::path> sources;
    for (auto it = fs::recursive_directory_iterator(context_.dataDir); it != fs::recursive_directory_iterator(); ++it) {
      fs::path rel = fs::relative(it->path(), context_.dataDir);
      bool hidden = false;
      for (const fs::path& part : rel) hidden = hidden || part.string().front() == '_' || part.string().front() == '.';
      if (hidden) {
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (it->is_directory() && rel.string().ends_with(".atlas")) {
        sources.push_back(rel);
        it.disable_recursion_pending();
      } else if (it->is_regular_file() && rel.has_parent_path()) {
        sources.push_back(rel);
      }
    }
    // Sorting makes the staging order, and so which source reports a clash first, independent of
    // directory order.
    std::sort(sources.begin(), sources.end());
    // stageFont looks its style up with at(), so every ".font" file must be loaded before any
    // source is staged.
    for (const fs::path& rel : sources)
      if (generic(rel).ends_with(".font")) loadFontStyle(rel);
    for (const fs::path& rel : sources) stage(rel);
    return std::move(staged_);
  }

 private:
  StageContext context_;
  FontRenderer renderer_;
  std::vector<ScreenSize> sizes_;
  Staged staged_;
  // The target for sources that lie in no screen size's folder: 240 wide, scale 1, with no folder.
  ScreenSize unscaled_{kBaseWidth, 320, "", 1};

  // Each archive name may be made only once; a second source making it throws. The source is
  // stored as a full path, joined onto data/ when it is relative, so that later faults can point
  // at it.
  void put(const std::string& name, Bytes data, const fs::path& source) {
    if (name.size() > 255) throw DataError(source.string(), 0, "archive name longer than 255 characters: " + name);
    fs::path full = source.is_absolute() ? source : context_.dataDir / source;
    if (!staged_.files.emplace(name, std::move(data)).second)
      throw DataError(full.string(), 0, "a second source makes " + name);
    staged_.sources[name] = full.string();
  }

  // A source under "/all/" becomes one target per screen size. For example,
  // "graphics/all/bnc/x.png" with folders "big" and "small" gives "graphics/big/bnc/x.png" and
  // "graphics/small/bnc/x.png", and only the first "/all/" is replaced. Otherwise a path holding a
  // size's folder as a whole component goes to that size alone, and any other path goes to
  // unscaled_. The leading "/" lets a top-level "all/" folder match too.
  std::vector<Target> targets(const std::string& rel) {
    std::vector<Target> out;
    std::string parts = "/" + rel;
    size_t pos = parts.find("/all/");
    if (pos != std::string::npos) {
      for (const ScreenSize& s : sizes_) out.push_back({parts.substr(1, pos) + s.folder + parts.substr(pos + 4), &s});
      return out;
    }
    for (const ScreenSize& s : sizes_)
      if (parts.find("/" + s.folder + "/") != std::string::npos) return {{rel, &s}};
    return {{rel, &unscaled_}};
  }

  // When a key appears twice, the later value overwrites the earlier one.
  std::map<std::string, std::string> keyValues(const fs::path& rel) {
    fs::path path = context_.dataDir / rel;
    std::map<std::string, std::string> out;
    for (const TextEntry& e : parseTextSource(readFile(path), path.string())) out[e.key] = toUtf8(e.value);
    return out;
  }

  // Any failure of the palette lookup becomes a DataError that names this file and line.
  Rgb colour(const std::string& name, const fs::path& path, int line) {
    try {
      return context_.palette.named(name);
    } catch (const std::exception& e) {
      throw DataError(path.string(), line, e.what());
    }
  }

  // Reads "key=value" lines into a FontStyle, and any unknown key is an error. For "pixels" and
  // "tracking", a value with no leading number reports "not a number". Once the style is read,
  // every charset character, upper-cased when "upper=yes", must have a glyph in the face. The
  // style is stored under the path without ".font", so "fonts/title.font" becomes "fonts/title".
  void loadFontStyle(const fs::path& rel) {
    fs::path path = context_.dataDir / rel;
    FontStyle style;
    for (const TextEntry& e : parseTextSource(readFile(path), path.string())) {
      std::string v = toUtf8(e.value);
      // The value is "top,bottom" or a single colour; with no comma, both get the same colour.
      auto two = [&](Rgb& a, Rgb& b) {
        size_t comma = v.find(',');
        a = colour(v.substr(0, comma), path, e.line);
        b = comma == std::string::npos ? a : colour(v.substr(comma + 1), path, e.line);
      };
      try {
        if (e.key == "face")
          style.face = v;
        else if (e.key == "pixels")
          style.pixels = std::stoi(v);
        else if (e.key == "fill")
          two(style.fillTop, style.fillBottom);
        else if (e.key == "outline") {
          // "none" turns the outline off, and any other value must name a palette colour.
          style.outlined = v != "none";
          if (style.outlined) style.outline = colour(v, path, e.line);
        } else if (e.key == "shadow") {
          style.shadowed = v != "none";
          if (style.shadowed) style.shadow = colour(v, path, e.line);
        } else if (e.key == "upper")
          style.upperCase = v == "yes";
        else if (e.key == "tracking")
          style.tracking = std::stoi(v);
        else
          throw DataError(path.string(), e.line, "unknown key " + e.key);
      } catch (const std::invalid_argument&) {
        throw DataError(path.string(), e.line, "not a number: " + v);
      }
    }
    for (char16_t c : context_.charset)
      if (!renderer_.hasGlyph(style, style.upperCase ? upperOf(c) : c))
        throw DataError(path.string(), 0, "face " + style.face + " lacks " + toUtf8(std::u16string(1, c)));
    context_.fonts[stripTail(generic(rel), ".font")] = style;
  }

  // Picks the conversion by file ending; the first matching branch wins. Level sources are tried
  // only after every built-in ending, and ".same" after them. Any other file inside a folder is
  // copied unchanged unless it ends in ".md". For example, "sfx/all/jump.sfx" becomes a ".wav" for
  // each size's folder.
  void stage(const fs::path& relPath) {
    const std::string rel = generic(relPath);
    const fs::path path = context_.dataDir / relPath;
    const std::string file = path.string();
    if (rel.ends_with(".plain")) {
      for (const Target& t : targets(stripTail(rel, ".plain")))
        put(t.name, writePlainTable(parseTextSource(readFile(path), file), file), path);
    } else if (rel.ends_with(".utf")) {
      for (const Target& t : targets(stripTail(rel, ".utf")))
        put(t.name, writeUtfTable(parseTextSource(readFile(path), file)), path);
    } else if (rel.ends_with(".help")) {
      for (const Target& t : targets(stripTail(rel, ".help"))) put(t.name, writeHelp(readFile(path), file), path);
    } else if (rel.ends_with(".crlf")) {
      for (const Target& t : targets(stripTail(rel, ".crlf"))) put(t.name, toCrLf(readFile(path), file), path);
    } else if (rel.ends_with(".px")) {
      // Parsed once, then scaled separately for each size's target.
      Image sprite = parseSprite(readFile(path), context_.palette, file);
      for (const Target& t : targets(stripTail(rel, ".px") + ".png"))
        put(t.name, encodePng(sprite.scaled(t.size->scale)), path);
    } else if (rel.ends_with(".gen")) {
      for (const Target& t : targets(stripTail(rel, ".gen") + ".png")) {
        // With "transparent=N", the picture is drawn at N times the size and encoded with alpha;
        // without it, it is drawn at plain size.
        const int soft = transparentEdges(relPath);
        put(t.name,
            soft > 0 ? encodePngWithAlpha(generate(relPath, *t.size, soft), soft)
                     : encodePng(generate(relPath, *t.size)),
            path);
      }
    } else if (rel.ends_with(".font")) {
      stageFont(relPath);
    } else if (rel.ends_with(".atlas")) {
      stageAtlas(relPath);
    } else if (rel.ends_with(".sfx")) {
      for (const Target& t : targets(stripTail(rel, ".sfx") + ".wav"))
        put(t.name, synthesiseEffect(readFile(path), file), path);
    } else if (rel.ends_with(".tune")) {
      for (const Target& t : targets(stripTail(rel, ".tune") + ".mod"))
        put(t.name, compileTune(readFile(path), file), path);
    } else if (const LevelFiles* levels = levelSourceOf(rel)) {
      // The compiler is given the target's archive name, so it can tell which entry it is making.
      for (const Target& t : targets(stripTail(rel, levels->sourceEnding)))
        put(t.name, levels->compile(readFile(path), file, t.name), path);
    } else if (rel.ends_with(".same")) {
      // The output of another source under a second name, e.g. one tune shared by games.
      std::string other;
      // If several "source=" lines appear, the last one wins.
      for (const TextEntry& e : parseTextSource(readFile(path), file))
        if (e.key == "source") other = toUtf8(e.value);
      if (other.empty() || !fs::is_regular_file(context_.dataDir / other))
        throw DataError(file, 0, "source= must name a source file under data/");
      // The other source is converted on its own, and its single output's bytes are copied to
      // every target of this file. The other source is still staged under its own name when run
      // reaches it.
      StagedFiles single = convertSingle(other);
      for (const Target& t : targets(stripTail(rel, ".same"))) put(t.name, single.begin()->second, path);
    } else if (rel.find("/") != std::string::npos && !rel.ends_with(".md")) {
      for (const Target& t : targets(rel)) put(t.name, readBytes(path), path);
    }
  }

  // The level files of the game whose readable level source this is, if it is one.
  static const LevelFiles* levelSourceOf(const std::string& rel) {
    // The first game, in table order, whose level files have a compiler and a non-empty ending
    // that the path ends with, supplies the compiler.
    for (const GameRow& game : gameTable())
      for (const LevelFiles& levels : game.levels)
        if (levels.compile && !levels.sourceEnding.empty() && rel.ends_with(levels.sourceEnding)) return &levels;
    return nullptr;
  }

  // The one output of a source that has exactly one, whatever its screen-size folders.
  StagedFiles convertSingle(const std::string& rel) {
    // Stages into an empty result, so that only the other source's outputs are collected, and
    // restores the real result afterwards, on a throw as well. A source under "all" with two
    // screen sizes makes two files and is rejected.
    Staged saved = std::move(staged_);
    staged_ = {};
    std::string probe = rel;
    try {
      stage(fs::path(probe));
    } catch (...) {
      staged_ = std::move(saved);
      throw;
    }
    StagedFiles out = std::move(staged_.files);
    staged_ = std::move(saved);
    if (out.size() != 1)
      throw DataError((context_.dataDir / rel).string(), 0, "a shared source must make exactly one file");
    return out;
  }

  // Drops every "\r" and writes each "\n" as "\r\n", so "a\nb" becomes "a\r\nb". Any other byte
  // outside space to '~', tab included, throws with the line it is on.
  static Bytes toCrLf(const std::string& text, const std::string& file) {
    Bytes out;
    int line = 1;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') {
        out.push_back('\r');
        ++line;
      } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
        throw DataError(file, line, "only printable ASCII belongs in this file");
      }
      out.push_back(static_cast<std::uint8_t>(c));
    }
    return out;
  }

  // A picture that text is drawn over keeps this percentage of its brightness (the key colour stays).
  static void darken(Image& picture, int percent) {
    // Integer scaling: at 50, the colour (200,100,41) becomes (100,50,20). Pixels in the key
    // colour keep their value.
    if (percent < 1 || percent > 100) throw std::runtime_error("dim is a percentage from 1 to 100");
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (Rgb c = picture.at(x, y); c != kKeyColour)
          picture.set(x, y, rgb(red(c) * percent / 100, green(c) * percent / 100, blue(c) * percent / 100));
  }

  // A picture for the desktop (`transparent=N`): drawn N times as large, its key colour transparent, its
  // edges soft. 0 for the device's pictures, which key the colour instead.
  int transparentEdges(const fs::path& rel) {
    // Without a "transparent" key the result is 0. A value that is not a whole number from 1 to 8
    // throws.
    const std::map<std::string, std::string> params = keyValues(rel);
    auto it = params.find("transparent");
    if (it == params.end()) return 0;
    try {
      if (const int n = std::stoi(it->second); n >= 1 && n <= 8) return n;
    } catch (const std::exception&) {
    }
    throw DataError((context_.dataDir / rel).string(), 0, "transparent is a reduction from 1 to 8");
  }

  Image generate(const fs::path& rel, const ScreenSize& size, int oversample = 1) {
    fs::path path = context_.dataDir / rel;
    GenRequest request{context_, size, keyValues(rel), path.string(), oversample};
    auto it = request.params.find("generator");
    if (it == request.params.end()) throw DataError(path.string(), 0, "no generator= line");
    Generator generator = findGenerator(it->second);
    if (!generator) throw DataError(path.string(), 0, "no generator named " + it->second);
    try {
      Image picture = generator(request);
      if (auto dim = request.params.find("dim"); dim != request.params.end()) darken(picture, request.intParam("dim"));
      return picture;
    } catch (const DataError&) {
      throw;
    } catch (const std::exception& e) {
      throw DataError(path.string(), 0, e.what());
    }
  }

  // Each size's target renders the whole charset at that size's scale. Page i makes
  // "NAME/font_i.png" for the picture and "NAME/font_i" for its metrics, and more than 10 pages is
  // an error.
  void stageFont(const fs::path& rel) {
    const FontStyle& style = context_.fonts.at(stripTail(generic(rel), ".font"));
    std::string base = stripTail(generic(rel), ".font");
    for (const Target& t : targets(base)) {
      std::vector<FontPage> pages = renderer_.renderPages(style, context_.charset, t.size->scale);
      if (pages.size() > 10) throw DataError((context_.dataDir / rel).string(), 0, "more than 10 pages");
      for (size_t i = 0; i < pages.size(); ++i) {
        put(t.name + "/font_" + std::to_string(i) + ".png", encodePng(pages[i].picture), rel);
        put(t.name + "/font_" + std::to_string(i), writeFontMetrics(pages[i]), rel);
      }
    }
  }

  // An atlas folder "NAME.atlas" holds one source per sprite, named by its key: "key.px" is
  // pixel art (scaled with the screen), "key.gen" a generated picture (drawn at full size).
  void stageAtlas(const fs::path& rel) {
    // The atlas folder's visible files, sorted by path, are the sprites, and every size's target
    // builds its own list. A generated sprite is passed by its path relative to data/ so that its
    // parameters are read from there.
    std::vector<fs::path> parts;
    for (const auto& entry : fs::directory_iterator(context_.dataDir / rel))
      if (entry.is_regular_file() && entry.path().filename().string().front() != '.') parts.push_back(entry.path());
    std::sort(parts.begin(), parts.end());
    std::string base = stripTail(generic(rel), ".atlas");
    for (const Target& t : targets(base)) {
      std::vector<AtlasSprite> sprites;
      for (const fs::path& part : parts) {
        std::string name = part.filename().string();
        if (name.ends_with(".px"))
          sprites.push_back({stripTail(name, ".px"),
                             parseSprite(readFile(part), context_.palette, part.string()).scaled(t.size->scale)});
        else if (name.ends_with(".gen"))
          sprites.push_back({stripTail(name, ".gen"), generate(fs::relative(part, context_.dataDir), *t.size)});
        else
          throw DataError(part.string(), 0, "an atlas holds only .px and .gen sources");
      }
      if (sprites.empty()) throw DataError((context_.dataDir / rel).string(), 0, "empty atlas");
      // The size passed to packAtlas grows with the scale: 256 at scale 1, 512 at scale 2.
      Atlas atlas = packAtlas(sprites, 256 * t.size->scale);
      put(t.name + ".png", encodePng(atlas.picture), rel);
      put(t.name + ".txt", writeAtlasTable(atlas), rel);
    }
  }
};

}  // namespace

// Each file in graphics/ named "WIDTHxHEIGHT.dat.plain" with digits on both sides becomes a size,
// in file-name order. For "480x640.dat.plain", the width is 480 and stoi reads 640 from
// "640.dat.plain", giving scale 2. The folder is the first ';' item of the last PATH line, with
// any trailing '/' dropped. A missing graphics folder, or one without a matching file, throws.
std::vector<ScreenSize> readScreenSizes(const fs::path& dataDir) {
  std::vector<ScreenSize> sizes;
  fs::path folder = dataDir / "graphics";
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    // Resolution files are named "WIDTHxHEIGHT.dat.plain".
    std::string filename = path.filename().string();
    size_t x = filename.find('x');
    // Skips names such as "x320.dat.plain", "240x.dat.plain" or "2a0x320.dat.plain". The digits
    // after 'x' must run exactly up to ".dat.plain".
    if (!filename.ends_with(".dat.plain") || x == 0 || x == std::string::npos ||
        filename.find_first_not_of("0123456789") != x ||
        filename.find_first_not_of("0123456789", x + 1) != filename.size() - 10 || x + 1 == filename.size() - 10)
      continue;
    ScreenSize size;
    size.width = std::stoi(filename.substr(0, x));
    size.height = std::stoi(filename.substr(x + 1));
    for (const TextEntry& e : parseTextSource(readFile(path), path.string())) {
      if (e.key != "PATH") continue;
      std::string first = toUtf8(e.value.substr(0, e.value.find(u';')));
      if (first.empty() || first == "/")
        throw DataError(path.string(), e.line, "the first PATH entry must name the size's folder");
      size.folder = first.back() == '/' ? first.substr(0, first.size() - 1) : first;
    }
    if (size.folder.empty()) throw DataError(path.string(), 0, "no PATH");
    if (size.width % kBaseWidth != 0) throw DataError(path.string(), 0, "width must be a multiple of 240");
    size.scale = size.width / kBaseWidth;
    sizes.push_back(size);
  }
  if (sizes.empty()) throw DataError(folder.string(), 0, "no resolution file WxH.dat.plain");
  return sizes;
}

Staged stageData(const fs::path& dataDir, const std::string& fontDir) { return Stager(dataDir, fontDir).run(); }

// Makes outDir hold exactly the given files: every other file is deleted first.
void writeStaged(const StagedFiles& files, const fs::path& outDir) {
  fs::create_directories(outDir);
  // Files of sources that are gone, and the folders they leave empty, go too.
  std::vector<fs::path> stale;
  for (const auto& entry : fs::recursive_directory_iterator(outDir))
    if (!entry.is_directory() && !files.count(generic(fs::relative(entry.path(), outDir))))
      stale.push_back(entry.path());
  for (const fs::path& p : stale) fs::remove(p);
  // A pass deletes only folders that are empty at that moment, so a folder whose only content was
  // an empty folder goes on a later pass. The loop stops after a pass that deletes nothing.
  for (bool removed = true; removed;) {
    removed = false;
    std::vector<fs::path> empty;
    for (const auto& entry : fs::recursive_directory_iterator(outDir))
      if (entry.is_directory() && fs::is_empty(entry.path())) empty.push_back(entry.path());
    for (const fs::path& p : empty) removed = fs::remove(p) || removed;
  }
  for (const auto& [name, data] : files) {
    fs::path target = outDir / name;
    fs::create_directories(target.parent_path());
    // Files whose contents already match are not rewritten, so they keep their timestamps.
    if (fs::exists(target) && readBytes(target) == data) continue;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out) throw DataError(target.string(), 0, "cannot write the file");
  }
}

}  // namespace datakit
