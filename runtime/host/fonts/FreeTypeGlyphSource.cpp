/*
 * Serves glyphs through fontconfig and FreeType as a HostGlyphSource table. A face request is
 * resolved by fontconfig to a file and index, and the result is cached by name, charset, weight
 * and italic. The file's own weight and slant then decide synthetic bold and oblique. Opened faces
 * are shared by id with a user count, and up to kIdleFacesKept idle ones survive, least recently
 * used freed first. Rendering maps a code through the face's Shift-JIS charmap or a code-page
 * table to Unicode, then writes 0..16 levels or 1-bit rows into one shared buffer. Private fonts
 * join fontconfig's application fonts and clear the resolve cache.
 */
#include "runtime/host/fonts/FreeTypeGlyphSource.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/host/system/TextConversion.h"
#include "runtime/host/files/ReadOpen.h"
#include "runtime/host/fonts/CodePageTable.h"

namespace {

// The system's default faces and where they are found on Debian.
struct FaceAlias {
  // AliasFamily compares this name ignoring case when its first byte is ASCII, and byte for byte
  // otherwise.
  const char* name;  // CP932
  const char* family;
};
// This order is also the order in which ListFamilies puts the alias names at the head of its list.
constexpr FaceAlias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},  {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},  {"ＭＳ 明朝", "IPAMincho"},  {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"}, {"MS PMincho", "IPAPMincho"},
};

// Largest cell height a face is opened at; beyond it no glyph cache fits.
constexpr int kMaxHeight = 4096;
// Faces no font uses any more are kept for re-creation, up to this many.
constexpr size_t kIdleFacesKept = 8;
// About 12 degrees, the usual synthetic slant.
constexpr FT_Fixed kObliqueShear = 0x0366A;

// One face file opened at one cell height with one synthetic styling. Its id is its slot in
// SourceState::faces.
struct LoadedFace {
  FT_Face face = nullptr;
  std::string file;
  int index = 0;
  // The character size in 26.6 units, set at 72 dpi, so it is the em in pixels times 64.
  FT_F26Dot6 em = 0;
  bool bold = false;
  bool oblique = false;
  // True when the face has a Shift-JIS charmap and codes are looked up directly. Otherwise unicode
  // points to the code-page table.
  bool shiftJisMap = false;
  const uint32_t* unicode = nullptr;
  HostFaceMetrics metrics{};
  // The advance of glyph 0 in whole pixels, given to codes the face lacks.
  int missingAdvance = 0;
  // Raised by each OpenFace match and lowered by CloseFace. At zero the face is idle and may be
  // freed by TrimIdleFaces.
  int users = 0;
  // A stamp from SourceState::useClock; the smallest stamp among idle faces is freed first.
  uint64_t lastUse = 0;
};

// A fontconfig match: the font file and the face index within it.
struct Resolved {
  std::string file;
  int index = 0;
};

// What a face file is by itself, before any synthetic styling.
struct OwnStyle {
  // Stays 400 when the file cannot be opened or gives no weight.
  int weight = 400;  // OpenType weight class
  bool italic = false;
};

struct SourceState {
  FT_Library library = nullptr;
  bool fontconfigReady = false;
  std::vector<std::unique_ptr<LoadedFace>> faces;  // id = index; null when free
  std::map<std::string, Resolved> lookups;         // request key -> face file
  std::map<std::string, OwnStyle> styles;          // file and index -> its own style
  std::vector<std::string> privateFonts;
  // Increases on every open or reuse, giving LoadedFace::lastUse its order.
  uint64_t useClock = 0;
  // The pixels of the last rendered glyph. HostGlyph::pixels points here, so it stays valid only
  // until the next RenderGlyph.
  std::vector<uint8_t> bitmap;
};

// A single function-local instance holds every cache and face.
SourceState& State() {
  static SourceState state;
  return state;
}

bool Ready() {
  SourceState& s = State();
  // Each library is retried on every call until its own initialization succeeds.
  if (!s.fontconfigReady) s.fontconfigReady = FcInit() == FcTrue;
  if (!s.library && FT_Init_FreeType(&s.library) != 0) s.library = nullptr;
  return s.fontconfigReady && s.library;
}

const char* AliasFamily(const char* name) {
  for (const FaceAlias& a : kAliases) {
    // A first byte of 0x80 or above marks the full-width CP932 form.
    const bool ascii = static_cast<uint8_t>(a.name[0]) < 0x80;
    if (ascii ? strcasecmp(name, a.name) == 0 : strcmp(name, a.name) == 0) return a.family;
  }
  return nullptr;
}

bool Resolve(const HostFaceRequest& request, int weight, Resolved* out) {
  SourceState& s = State();
  const char* name = request.faceName ? request.faceName : "";
  // The weight is the clamped one, so "MS Gothic" with charset 1, weight 400 and no italic gives
  // the key "MS Gothic\n1\n400\n0".
  const std::string key = std::string(name) + '\n' + std::to_string(request.charset) + '\n' +
                          std::to_string(weight) + '\n' + std::to_string(request.italic != 0);
  auto found = s.lookups.find(key);
  if (found != s.lookups.end()) {
    *out = found->second;
    return true;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  const char* alias = AliasFamily(name);
  // Fontconfig takes UTF-8, so a name without an alias is converted from CP932.
  const std::string family = alias ? alias : Cp932ToUtf8(name);
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Charset 2 asks for Korean coverage; every other charset asks for Japanese.
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(request.charset == 2 ? "ko" : "ja"));
  FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitution steps must run before FcFontMatch, configuration first, then defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  // Only a match that names a file is cached, so a failed lookup is tried again next time.
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (ok) {
    out->file = reinterpret_cast<const char*>(file);
    int index = 0;
    // When the match has no FC_INDEX, index stays 0.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    out->index = index;
    s.lookups[key] = *out;
  }
  FcPatternDestroy(match);
  return ok;
}

// Read from the file itself: fontconfig's match already carries the
// synthetic styling it would apply.
OwnStyle StyleOf(const Resolved& where) {
  SourceState& s = State();
  const std::string key = where.file + '\n' + std::to_string(where.index);
  auto found = s.styles.find(key);
  if (found != s.styles.end()) return found->second;
  OwnStyle style;
  FT_Face face = nullptr;
  if (FT_New_Face(s.library, where.file.c_str(), where.index, &face) == 0) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // Version 0xFFFF is treated as no OS/2 table. Without a usable weight class, a bold style flag
    // gives 700.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass > 0) {
      style.weight = os2->usWeightClass;
    } else if (face->style_flags & FT_STYLE_FLAG_BOLD) {
      style.weight = 700;
    }
    style.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    FT_Done_Face(face);
  }
  // Cached even when the face would not open, with the defaults of weight 400 and not italic.
  s.styles[key] = style;
  return style;
}

// Rounds a 26.6 value to the nearest pixel: 96 (1.5 pixels) gives (96+32)>>6 = 2.
int Round26(int64_t value) { return static_cast<int>((value + 32) >> 6); }

// Ascent and descent units of the classic cell: OS/2 win values, else hhea.
void CellUnits(FT_Face face, int64_t* ascent, int64_t* total) {
  // Falls back in order: OS/2 win metrics, the hhea table, FreeType's ascender and descender, and
  // finally the em with four fifths of it as ascent.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *total = os2->usWinAscent + os2->usWinDescent;
    return;
  }
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea && hhea->Ascender - hhea->Descender > 0) {
    *ascent = hhea->Ascender;
    *total = hhea->Ascender - hhea->Descender;
    return;
  }
  if (face->ascender - face->descender > 0) {
    *ascent = face->ascender;
    *total = face->ascender - face->descender;
    return;
  }
  *total = face->units_per_EM > 0 ? face->units_per_EM : 1;
  *ascent = *total * 4 / 5;
}

FT_Int32 LoadFlags(HostGlyphFormat format) {
  // FT_LOAD_NO_BITMAP always loads the outline, so embedded bitmaps never take its place.
  return FT_LOAD_NO_BITMAP | (format == HostGlyphMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
}

FT_UInt GlyphIndexOf(const LoadedFace& f, uint32_t code) {
  // With the Shift-JIS map the code is used as is. Otherwise its low 16 bits index the table, and
  // an entry of 0 means unmapped, giving glyph index 0.
  if (f.shiftJisMap) return FT_Get_Char_Index(f.face, code);
  const uint32_t unicode = f.unicode[code & 0xFFFF];
  return unicode ? FT_Get_Char_Index(f.face, unicode) : 0;
}

// Loads (and emboldens) the outline of a glyph; false when it cannot be had.
bool LoadOutline(const LoadedFace& f, FT_UInt index, HostGlyphFormat format) {
  if (FT_Load_Glyph(f.face, index, LoadFlags(format)) != 0) return false;
  FT_GlyphSlot slot = f.face->glyph;
  if (f.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Thickens horizontally by 64, one pixel. The advance grows by the same pixel so that spacing
    // follows, while zero-advance glyphs stay zero.
    FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    if (slot->advance.x != 0) slot->advance.x += 64;
  }
  return true;
}

std::unique_ptr<LoadedFace> OpenLoaded(const Resolved& where, int height, bool bold, bool oblique, int charset) {
  SourceState& s = State();
  auto f = std::make_unique<LoadedFace>();
  if (FT_New_Face(s.library, where.file.c_str(), where.index, &f->face) != 0) return nullptr;
  f->file = where.file;
  f->index = where.index;
  f->bold = bold;
  f->oblique = oblique;
  int64_t ascent = 0, total = 1;
  CellUnits(f->face, &ascent, &total);
  const int64_t upem = f->face->units_per_EM > 0 ? f->face->units_per_EM : total;
  // The em is chosen so that the whole cell, ascent plus descent, equals height. With height 16,
  // upem 1000 and total 1200: (16*64*1000+600)/1200 = 853, about 13.3 pixels.
  f->em = std::max<int64_t>(1, (static_cast<int64_t>(height) * 64 * upem + total / 2) / total);
  if (FT_Set_Char_Size(f->face, 0, f->em, 72, 72) != 0) {
    FT_Done_Face(f->face);
    return nullptr;
  }
  if (oblique) {
    // A 16.16 matrix that moves each point right by kObliqueShear times its height.
    FT_Matrix shear = {0x10000, kObliqueShear, 0, 0x10000};
    FT_Set_Transform(f->face, &shear, nullptr);
  }
  // Charset 2 never uses the Shift-JIS charmap; the others prefer it when the face has one.
  f->shiftJisMap = charset != 2 && FT_Select_Charmap(f->face, FT_ENCODING_SJIS) == 0;
  if (!f->shiftJisMap) {
    FT_Select_Charmap(f->face, FT_ENCODING_UNICODE);
    f->unicode = CodePageToUnicodeTable(charset);
  }
  f->metrics.height = height;
  // Ascent scaled to the cell and rounded. Height 16 with ascent 1000 of 1200 gives
  // (32000+1200)/2400 = 13.
  f->metrics.ascent = static_cast<int>((height * ascent * 2 + total) / (2 * total));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_HHEA));
  const int64_t maxAdvance = hhea ? hhea->advance_Width_Max : f->face->max_advance_width;
  // One extra pixel for synthetic bold, matching the advance added in LoadOutline.
  f->metrics.maxCharWidth = Round26(maxAdvance * f->em / upem) + (bold ? 1 : 0);
  // Glyph 0 is loaded only to learn its advance.
  f->missingAdvance = LoadOutline(*f, 0, HostGlyphMono) ? Round26(f->face->glyph->advance.x) : 0;
  return f;
}

// Frees the least recently used idle faces beyond the number kept.
void TrimIdleFaces() {
  SourceState& s = State();
  // Each pass frees the oldest idle face until at most kIdleFacesKept remain idle. A freed slot
  // stays null for OpenFace to reuse.
  for (;;) {
    size_t idle = 0;
    LoadedFace* oldest = nullptr;
    size_t oldestId = 0;
    for (size_t i = 0; i < s.faces.size(); ++i) {
      LoadedFace* f = s.faces[i].get();
      if (!f || f->users > 0) continue;
      ++idle;
      if (!oldest || f->lastUse < oldest->lastUse) oldest = f, oldestId = i;
    }
    if (idle <= kIdleFacesKept) return;
    FT_Done_Face(oldest->face);
    s.faces[oldestId].reset();
  }
}

int OpenFace(const HostFaceRequest& request, HostFaceMetrics* metrics) {
  if (!Ready()) return -1;
  SourceState& s = State();
  // A negative height counts by its magnitude, and 0 takes 16.
  int height = request.height < 0 ? -request.height : request.height;
  if (height == 0) height = 16;
  if (height > kMaxHeight) return -1;
  // A weight of 0 or below becomes 1, and one over 1000 becomes 1000, before both the lookup and
  // the bold test.
  const int weight = std::clamp(request.weight, 1, 1000);
  Resolved where;
  if (!Resolve(request, weight, &where)) return -1;
  // Emboldened when a bold weight meets a face two steps lighter, as the
  // system's font mapper does; slanted when no italic face was found.
  const OwnStyle own = StyleOf(where);
  // A request of 700 on a face of 400 is emboldened (400 <= 500), but not on a face of 600.
  const bool bold = weight >= 600 && own.weight <= weight - 200;
  const bool oblique = request.italic != 0 && !own.italic;
  const int charset = request.charset == 2 ? 2 : 1;
  for (size_t i = 0; i < s.faces.size(); ++i) {
    LoadedFace* f = s.faces[i].get();
    // An open face with the same file, index, height, synthetic styling and code-page table is
    // shared instead of opened again.
    if (f && f->file == where.file && f->index == where.index && f->metrics.height == height && f->bold == bold &&
        f->oblique == oblique && (f->unicode == nullptr || f->unicode == CodePageToUnicodeTable(charset))) {
      ++f->users;
      f->lastUse = ++s.useClock;
      if (metrics) *metrics = f->metrics;
      return static_cast<int>(i);
    }
  }
  std::unique_ptr<LoadedFace> f = OpenLoaded(where, height, bold, oblique, charset);
  if (!f) return -1;
  f->users = 1;
  f->lastUse = ++s.useClock;
  if (metrics) *metrics = f->metrics;
  size_t id = 0;
  while (id < s.faces.size() && s.faces[id]) ++id;
  if (id == s.faces.size()) s.faces.emplace_back();
  s.faces[id] = std::move(f);
  return static_cast<int>(id);
}

LoadedFace* FaceOf(int face) {
  SourceState& s = State();
  // A freed slot gives null just as an out-of-range id does.
  if (face < 0 || static_cast<size_t>(face) >= s.faces.size()) return nullptr;
  return s.faces[static_cast<size_t>(face)].get();
}

void CloseFace(int face) {
  LoadedFace* f = FaceOf(face);
  // An unknown id or an idle face is ignored, so users never goes below zero.
  if (!f || f->users == 0) return;
  --f->users;
  TrimIdleFaces();
}

// A glyph with no bitmap that only advances the pen.
void EmptyGlyph(int advance, HostGlyph* glyph) {
  *glyph = HostGlyph{0, 0, 0, 0, advance, 0, nullptr};
}

bool RenderGlyph(int face, uint32_t code, HostGlyphFormat format, HostGlyph* glyph) {
  LoadedFace* f = FaceOf(face);
  if (!f) return false;
  const FT_UInt index = GlyphIndexOf(*f, code);
  // Codes the face does not map, and outlines that will not load or render,
  // take the missing glyph's advance and no ink.
  if (index == 0 || !LoadOutline(*f, index, format)) {
    EmptyGlyph(f->missingAdvance, glyph);
    return true;
  }
  FT_GlyphSlot slot = f->face->glyph;
  const int advance = Round26(slot->advance.x);
  if (FT_Render_Glyph(slot, format == HostGlyphMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
    EmptyGlyph(advance, glyph);
    return true;
  }
  const FT_Bitmap& b = slot->bitmap;
  const int width = static_cast<int>(b.width);
  const int rows = static_cast<int>(b.rows);
  if (width == 0 || rows == 0 || !b.buffer) {
    EmptyGlyph(advance, glyph);
    return true;
  }
  // Mono rows are packed bits rounded up to bytes (width 13 gives 2); grey rows take one byte per
  // pixel.
  const int pitch = format == HostGlyphMono ? (width + 7) / 8 : width;
  std::vector<uint8_t>& out = State().bitmap;
  out.assign(static_cast<size_t>(pitch) * static_cast<size_t>(rows), 0);
  // A negative FreeType pitch means the rows are stored bottom-up; they are read reversed so the
  // output is top-down.
  const int sourcePitch = b.pitch < 0 ? -b.pitch : b.pitch;
  for (int y = 0; y < rows; ++y) {
    const int sourceRow = b.pitch < 0 ? rows - 1 - y : y;
    const uint8_t* in = b.buffer + static_cast<size_t>(sourceRow) * static_cast<size_t>(sourcePitch);
    uint8_t* row = out.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < width; ++x) {
      int level;  // 0..16
      if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
        level = (in[x >> 3] >> (7 - (x & 7)) & 1) ? 16 : 0;
      } else if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
        // Scaled to 0..255, then to 0..16. 255 gives (4080+127)/255 = 16, and 128 gives 8.
        const int grey = b.num_grays > 1 ? in[x] * 255 / (b.num_grays - 1) : in[x];
        level = (grey * 16 + 127) / 255;
      } else {
        level = 0;
      }
      if (format == HostGlyphMono) {
        // Mono output sets a bit, most significant first, when the level is 8 or above.
        if (level >= 8) row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else {
        row[x] = static_cast<uint8_t>(level);
      }
    }
  }
  *glyph = HostGlyph{slot->bitmap_left, slot->bitmap_top, width, rows, advance, pitch, out.data()};
  // The pixels point into the shared buffer and are overwritten by the next render.
  return true;
}

void ListFamilies(HostFamilyVisitor visit, void* context) {
  if (!Ready()) return;
  struct Entry {
    std::string name;
    int outline;
    int japanese;
  };
  std::vector<Entry> families;
  std::set<std::string> seen;
  // Keyed by fontconfig's UTF-8 family. emplace keeps the first entry seen for each name, and this
  // is what the aliases look up.
  std::map<std::string, Entry> byUtf8;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, FC_LANG, nullptr);
  // An empty pattern lists every font fontconfig knows.
  FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcBool outline = FcFalse;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    FcLangSet* langs = nullptr;
    const bool japanese = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                          FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      const std::string utf8 = reinterpret_cast<const char*>(family);
      Entry entry{Utf8ToCp932(utf8), outline ? 1 : 0, japanese ? 1 : 0};
      byUtf8.emplace(utf8, entry);
      // Each CP932 name is kept once, in fontconfig's order, with the flags of its first font.
      if (seen.insert(entry.name).second) families.push_back(entry);
    }
  }
  if (set) FcFontSetDestroy(set);
  // The default faces' names first, when the faces they stand for are here.
  std::vector<Entry> listed;
  std::set<std::string> listedNames;
  for (const FaceAlias& a : kAliases) {
    auto target = byUtf8.find(a.family);
    // An alias is listed only when the family it stands for is installed, so both the ASCII and
    // the full-width names can appear.
    if (target == byUtf8.end() || !listedNames.insert(a.name).second) continue;
    listed.push_back(Entry{a.name, target->second.outline, target->second.japanese});
  }
  for (Entry& e : families) {
    // A family whose CP932 name equals an alias already listed is skipped.
    if (listedNames.insert(e.name).second) listed.push_back(std::move(e));
  }
  for (const Entry& e : listed) {
    // A visitor returning false ends the listing.
    if (!visit(HostFontFamily{e.name.c_str(), e.outline, e.japanese}, context)) return;
  }
}

int AddPrivateFont(const char* hostPath) {
  if (!Ready() || !hostPath) return 0;
  // A game's file: fontconfig would wait at a pipe.
  if (!HostIsPlainFile(hostPath)) return 0;
  if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(hostPath)) != FcTrue) return 0;
  State().privateFonts.emplace_back(hostPath);
  // The resolve cache is cleared so that later requests may match the new font. Styles and open
  // faces are kept.
  State().lookups.clear();
  return 1;
}

int RemovePrivateFont(const char* hostPath) {
  if (!Ready() || !hostPath) return 0;
  SourceState& s = State();
  // Matched by the exact path string; only the first equal entry is removed.
  auto it = std::find(s.privateFonts.begin(), s.privateFonts.end(), hostPath);
  if (it == s.privateFonts.end()) return 0;
  s.privateFonts.erase(it);
  // Fontconfig forgets application fonts only all at once.
  FcConfigAppFontClear(nullptr);
  for (const std::string& file : s.privateFonts) {
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
  }
  s.lookups.clear();
  return 1;
}

// Aggregate initialization fills the table's members in their declared order.
constexpr HostGlyphSource kFreeTypeSource = {OpenFace, CloseFace, RenderGlyph, ListFamilies, AddPrivateFont,
                                             RemovePrivateFont};

}  // namespace

const HostGlyphSource* FreeTypeGlyphSource() { return &kFreeTypeSource; }

// Empty for an id that is out of range or whose face has been freed.
std::string FreeTypeFaceFile(int face) {
  const LoadedFace* f = FaceOf(face);
  return f ? f->file : std::string();
}
