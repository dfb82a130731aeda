// Writes the seed corpus of every fuzz target, each file made by the game's own writers (and
// the content generators' picture and wave writers): dm_fuzz_seeds OUT_DIR TEXT_DATA_DIR.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../../content/gfx/image_io.h"
#include "../../content/sfx/wav.h"
#include "fuzz.h"
#include "net/net.h"
#include "net/state.h"
#include "net/wire.h"
#include "net_world.h"
#include "platform/rt.h"
#include "play/party.h"
#include "play/state.h"
#include "shell/state.h"
#include "story/state.h"
#include "terminal/accounts.h"
#include "terminal/files.h"
#include "terminal/itemstream.h"
#include "terminal/mapfiles.h"
#include "terminal/state.h"
#include "world/generate.h"
#include "world/state.h"

namespace fs = std::filesystem;

namespace {

// Puts the game's globals into chosen states, lets the game's writers and encoders turn them into
// bytes, and stores each result as a file in a folder named after its target. Saved files take a
// detour: the game writes them below the scratch folder, Saved reads them back and Seed copies
// them out. Text and path seeds are written by hand instead. The functions share the live globals,
// so their order in main matters: the network seeds read the hosted map, which the party seeds
// later replace with a generated city.
fs::path g_out;

// Binary mode keeps line ends and zero bytes as given. A second seed with the same target and name
// replaces the first.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(g_out / target);
  std::ofstream(g_out / target / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::string Saved(const std::string& rel) { return fuzz::Get(rel); }

// The new, busy and deleted accounts are all read from the same path, so each seed has to be taken
// before the next write.
void Accounts() {
  fuzz::Check(WriteNewAccountFile(3, "Mara"), "new account");
  Seed("account", "new", Saved("saves/KESTAV3.DMS"));
  AccountSlot = 3;
  fuzz::Check(LoadAccount(0), "load");
  UserName = "Quinn Ames", Episode = 2, Hardcore = -1, ControlStyle = 2, Clock = 4999, Cash = 1234567;
  ListMissionIndex = 11, OutdoorX = 4321, OutdoorY = 12345;
  // Every third weapon is owned, starting with the first: entries 0, 3, 6 and so on get -1.
  for (size_t i = 0; i < SavedWeaponsOwned.size(); ++i) SavedWeaponsOwned[i] = i % 3 == 0 ? -1 : 0;
  for (size_t i = 0; i < SavedAmmo.size(); ++i) SavedAmmo[i] = static_cast<int16_t>(i * 37);
  fuzz::Check(WriteAccountFile(), "busy account");
  Seed("account", "busy", Saved("saves/KESTAV3.DMS"));
  Seed("itemstream", "account", Saved("saves/KESTAV3.DMS"));
  fuzz::Check(WriteDeletedAccountFile(3), "deleted account");
  Seed("account", "deleted", Saved("saves/KESTAV3.DMS"));
  fuzz::Check(EnsureSaveFiles(), "locks");
  Seed("itemstream", "locks", Saved("saves/locos.dat"));
}

void Streams() {
  ItemWriter w;
  // Values at the edges of the format: a text with a comma in it, an empty text, the largest
  // finite float, a double beyond float's range and the largest 32-bit integer.
  w.Str("Kai, the Brave").Int(-12).Bool(-1).Bool(0).EndLine();
  w.Float(0.85f).Double(-2.5).Float(3.4028235e38f).Double(1e300).EndLine();
  w.Int(2147483647).Int(-32768).Str("").EndLine();
  Seed("itemstream", "mixed", w.Text());
}

void PartyAndAdditions() {
  plat::SeedRnd(23);
  MapStyle = MapStyleSurface;
  GenerateMap(0, 0, 0, -1, 0, -1);
  // Set again so that the saves below run with the surface style, whatever the generation left in
  // it.
  MapStyle = MapStyleSurface;
  for (size_t m = 0; m < kPartySlots; ++m) {
    // Three members are present, but the other slots get looks, weapons and names too. Slot 1, for
    // example, has legs 2, torso 21, head 1, weapon 4 and an empty job, so a present member with
    // an empty text is covered.
    PartyPresent[m] = m < 3 ? -1 : 0;
    PartyLegsLook[m] = static_cast<int16_t>(m + 1), PartyTorsoLook[m] = static_cast<int16_t>(m + 20);
    PartyHeadLook[m] = static_cast<int16_t>(m);
    PartyAccessory[m] = {static_cast<int16_t>(m + 3), 0, 6, 12};
    PartyWeapon[m] = static_cast<int16_t>(m * 4), PartyAmmo[m] = 500;
    PartyFirstName[m] = "Member" + std::to_string(m), PartyJob[m] = m == 1 ? "" : "medic";
    PartyHomeTown[m] = "Ash Hill";
    PartyCourage[m] = 10, PartyReaction[m] = 5, PartyChatInterval[m] = 300;
  }
  for (size_t h = 0; h < kHouses; ++h) HouseName[h] = "House" + std::to_string(h);
  BombedBuildings.fill(-1);
  // The six entries become 2, 5, 8, 11, 14 and 17; the rest stay at -1.
  for (size_t i = 0; i < 6; ++i) BombedBuildings[i] = static_cast<int16_t>(2 + 3 * i);
  Inventory.fill(-1);
  for (size_t i = 0; i < 10; ++i) Inventory[i] = static_cast<int16_t>(i);
  AccountSlot = 3;
  fuzz::Check(SaveParty(), "party");
  Seed("party", "members", Saved("saves/PARTY3.ONN"));
  // No SaveAdd has run in this function yet, so this seed relies on SaveParty to have written the
  // additions file with the bombed buildings. It must be read before the SaveAdd below replaces
  // it.
  Seed("additions", "rubble", Saved("saves/ADD3.DMD"));
  BombedBuildings.fill(-1);
  fuzz::Check(SaveAdd(), "additions");
  Seed("additions", "plain", Saved("saves/ADD3.DMD"));
  // Account slot 3 and sector 0 give the name MAP30.DMD, the same file the map_file target loads.
  fuzz::Check(SaveSectorMap(0), "city map");
  Seed("map_file", "city", Saved("saves/MAP30.DMD"));
}

void MapChanges() {
  // Changes of six bytes: table, entry (three bytes), value.
  auto change = [](int table, uint32_t at, int16_t v) {
    // The layout has to match Change in map_check.cpp, low byte first. The entrance seed's entry
    // is 128 + 256 * 128 = 32896, or 0x8080, so its six bytes are 07 80 80 00 03 00.
    return std::string{static_cast<char>(table), static_cast<char>(at), static_cast<char>(at >> 8),
                       static_cast<char>(at >> 16), static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  Seed("map_check", "entrance", change(7, 128 + 256 * 128, 3));
  Seed("map_check", "floor", change(8, 65536 + 40 + 256 * 40, 16) + change(0, 40 + 256 * 40, 5));
  // Table 14 takes the new length of the kind list from the entry number, so its value of 0 is not
  // used. The changes are applied in the order they are joined.
  Seed("map_check", "kinds", change(14, 512, 0) + change(13, 7, 2) + change(12, 9, 100));
  Seed("map_check", "sites", change(15, 0, 3) + change(16, 1, 40) + change(17, 2, 7));
}

std::vector<std::string> Choices(const std::string& markup) {
  std::vector<std::string> keys;
  // Matches only a tag whose name is followed directly by an equals sign: "<open=hall>" gives
  // "open", while "<start>" gives nothing. Repeated keys are kept, in the order of the text.
  static const std::regex option("<([A-Za-z0-9 ]+)=");
  for (auto it = std::sregex_iterator(markup.begin(), markup.end(), option); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1]);
  return keys;
}

void Adventures(const fs::path& dataDir) {
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dataDir))
    if (e.path().extension() == ".vkl") files.push_back(e.path().string());
  // Directory iteration has no fixed order; sorting makes the files come out in the same order on
  // each run.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    const std::string bytes = plat::ReadFile(f).value_or("");
    const std::string name = fs::path(f).stem().string();
    std::string typed;
    for (const std::string& k : Choices(bytes)) typed += k + "\n";
    // The byte 1 parts the adventure's text from the typed lines. Each option key found is typed
    // once per occurrence, whether or not the story can reach it in that order.
    Seed("adventure", name, bytes + "\x01" + typed);
    Seed("vkledit", name, bytes);
    Seed("itemstream", name, bytes);
  }
  const std::string small = "<start>You wake.<br>A door.<options><open=hall><leave=out></options></start>"
                            "<hall>Hall.<options><die></options></hall><out>Gone.</out>";
  // The escape \x01 ends before "open" only because o is no hex digit; a first word starting with
  // a digit or a to f would be drawn into it.
  Seed("adventure", "small", "\"" + small + "\"\r\n\x01open\nleave\nquit\n");
  Seed("vkledit", "small", "\"" + small + "\"\r\n");
  Seed("vkledit", "pairs", "\"a\r\r\n\n>b\"\r\n");
}

void Waves() {
  for (int rate : {11025, 22050, 44100}) {
    std::vector<int16_t> stereo(2 * 200);
    // Both channels get the same sample, and 8000 times a sine stays well inside 16 bits.
    for (size_t i = 0; i < 200; ++i)
      stereo[2 * i] = stereo[2 * i + 1] = static_cast<int16_t>(8000 * std::sin(i * 0.3));
    const std::vector<uint8_t> b = sfx::WavBytes(stereo, rate);
    Seed("wav", "tone" + std::to_string(rate), std::string(b.begin(), b.end()));
  }
  // The reader also takes the other sample forms a sound editor writes: the game's header with
  // another encoding, sample size and channel count (the data is any bytes of the right length).
  std::vector<int16_t> stereo(2 * 64, 1000);
  const std::vector<uint8_t> game = sfx::WavBytes(stereo, 22050);
  struct Form {
    uint16_t tag, channels, bits;
  } forms[] = {{1, 1, 8}, {1, 2, 24}, {1, 1, 32}, {3, 2, 32}, {3, 1, 64}};
  for (const Form& f : forms) {
    std::vector<uint8_t> b = game;
    auto put16 = [&](size_t at, uint16_t v) { b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8); };
    // These offsets hold for a header whose fmt chunk starts at byte 12: format tag at 20 (1 is
    // PCM, 3 is float), channels at 22, bytes per frame at 32, bits per sample at 34. Two channels
    // of 24 bits give 2 * 24 / 8 = 6 bytes per frame.
    put16(20, f.tag);
    put16(22, f.channels);
    put16(32, static_cast<uint16_t>(f.channels * f.bits / 8));
    put16(34, f.bits);
    Seed("wav", "form" + std::to_string(f.tag) + "_" + std::to_string(f.channels) + "_" + std::to_string(f.bits),
         std::string(b.begin(), b.end()));
  }
}

void Pictures() {
  // Bitmap rows are padded to a multiple of four bytes. Width 3 makes 9 bytes padded to 12, width
  // 17 makes 51 padded to 52, and width 64 makes 192, which needs no padding.
  for (auto [w, h] : {std::pair{3, 2}, std::pair{17, 5}, std::pair{64, 64}}) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7);
    // The writer gets a full path and Saved the relative one, both for the same file. Each size
    // overwrites it, so the seed is taken inside the loop.
    const std::string path = plat::ProgramDir() + "/saves/seed.bmp";
    fuzz::Check(gfx::WriteBmp24(path, w, h, rgb), "bitmap");
    Seed("bmp", "pic" + std::to_string(w) + "x" + std::to_string(h), Saved("saves/seed.bmp"));
  }
}

void ScriptsAndPaths() {
  Seed("script", "every_verb",
       "# a comment\nat 0 move 320 240\nat 1 key 65\nat 2 down 16\nat 3 up 16\nat 4 type Hello, #1!\n"
       "at 5 click 10 20\nat 6 mdown 1 2\nat 7 mup 3 4\nat 8 shot out.png\nat 9 dump game g.txt\nat 10 quit\n");
  // The literal is split after the byte order mark because the a of "at" is a hex digit and would
  // otherwise extend the last escape.
  Seed("script", "bom", "\xEF\xBB\xBF" "at 3 key 13 # enter\r\nat 1 quit\r\n");
  Seed("say_script", "conversation",
       "say/-1/Night falls.;say/1/Stay close.;say/-2/I am ^.;say/-3/The @ and %.;lock;follow;stopfollow;stop;");
  // Besides known verbs this holds an unknown one, an empty command between two semicolons and a
  // say with an empty middle part.
  Seed("say_script", "verbs",
       "fademe;exit;zomit;quiet;tboss;resetkills;mapchange/3;giveskill/13;boss/5;cboss;wipe;unknown/1;;say//x");
  // These match the folder the path target builds: art/Fx.bmp and art/Sub/a.Wav in other case or
  // with backslashes, the links in, up and shared, and two ways out of the folder.
  for (const char* p : {"\\art\\fx.bmp", "art/SUB/A.WAV", "saves\\KESTAV0.DMS", "art/in/a.wav", "art/up/x",
                        "shared/doc", "..\\etc\\passwd", "art/out/passwd"})
    Seed("path", std::to_string(std::hash<std::string>()(p)), p);
}

}  // namespace

// Network traffic as the fuzz target reads it: frames of a u16 length, a sender byte and the
// message as our encoders write it.
void NetMessages() {
  auto frame = [](std::string& out, uint8_t sender, const std::vector<uint8_t>& m) {
    // The length counts the sender byte too: a message of 3 bytes is stored as 04 00, the sender,
    // then the 3 bytes. It must fit 16 bits.
    const size_t n = m.size() + 1;
    out.push_back(static_cast<char>(n & 0xff));
    out.push_back(static_cast<char>(n >> 8));
    out.push_back(static_cast<char>(sender));
    out.append(m.begin(), m.end());
  };
  std::string commands;
  for (const char* t : {"p0", "s0#0", "p0#17#3#6#1#2#3#44#129", "r0", "k0#3", "g#5#6", "d1", "e0#1", "t0"})
    frame(commands, 0, EncodeText(NetCommand, t));
  Seed("net_message", "commands", commands);
  std::string chat;
  // The host phase picks the client by sender modulo 3, so 1 is Bob and 2 is Cy, matching the
  // names in the texts.
  frame(chat, 1, EncodeText(NetChat, ">Bob: hello"));
  frame(chat, 2, EncodeText(NetChat, "Cy died."));
  Seed("net_message", "chat", chat);
  std::string host;
  for (const char* t : {"i0", "l#Kim#Bob#Ann#Cy", "s", "b", "k#3", "rb", "rs", "g#5#5", "h#5#5", "x", "y#1#Kim#100"})
    frame(host, 0, EncodeText(NetCommand, t));
  Seed("net_message", "host_commands", host);
  PlayerStateRecord ps;
  ps.x = 700;
  ps.y = 900;
  ps.shots = 3;
  ps.angle = 359;
  std::string records;
  frame(records, 0, EncodePlayerState(ps));
  frame(records, 0, EncodeWorldState(WorldStateRecord{}));
  frame(records, 0, EncodePlayerLooks(PlayerLooksRecord{}));
  frame(records, 0, EncodeMapChunk(MapChunkRecord{}));
  Seed("net_message", "records", records);
  std::string big;
  frame(big, 0, EncodeMissionSetup(MissionSetupRecord{}));
  frame(big, 0, EncodeBuildingTable(BuildingTableRecord{}));
  frame(big, 0, EncodeBuildingRects(BuildingRectsRecord{}));
  Seed("net_message", "download", big);

  // What a client playing on the network target's hosted map gets (made first thing, see main):
  // the world, the looks, a row of that map, the begin, its mission; the building tables once more.
  std::string client;
  // The players and NPCs are placed around StartX and StartY, so the hosted map must still be the
  // live one here, as it must for the row, setup and tables taken below.
  frame(client, 0, EncodeWorldState(fuzz::LiveWorld(true)));
  frame(client, 0, EncodePlayerState(ps));
  PlayerLooksRecord looks;
  looks.host = LooksWire{3, 12, 2, {1, 0, 7, 0}};
  looks.clients[1] = LooksWire{9, -1, -1, {0, 0, 0, 44}};
  looks.slotFree[2] = true;
  frame(client, 0, EncodePlayerLooks(looks));
  MapChunkRecord row;
  TakeMapChunk(63, &row);
  frame(client, 0, EncodeMapChunk(row));
  frame(client, 0, EncodeText(NetCommand, "b"));
  auto setup = std::make_unique<MissionSetupRecord>();
  TakeMissionSetup(setup.get());
  frame(client, 0, EncodeMissionSetup(*setup));
  frame(client, 0, EncodeText(NetChat, ">Kim: follow me"));
  Seed("net_message", "client", client);
  // The table goes before the rects, the order in which the network target's download sends them.
  std::string tables;
  auto table = std::make_unique<BuildingTableRecord>();
  TakeBuildingTable(table.get());
  frame(tables, 0, EncodeBuildingTable(*table));
  auto rects = std::make_unique<BuildingRectsRecord>();
  TakeBuildingRects(rects.get());
  frame(tables, 0, EncodeBuildingRects(*rects));
  frame(tables, 0, EncodeWorldState(fuzz::LiveWorld(false)));
  Seed("net_message", "client_tables", tables);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR TEXT_DATA_DIR\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  fuzz::ScratchFolder("seeds");
  ScreenMode = ScreenModeGame;
  // The network target's hosted map, made as the target makes it: before anything else ran.
  fuzz::HostedMap();
  NetMessages();
  // Takes back the user name and login that HostedMap set and did not restore, before the account
  // seeds are made.
  UserName.clear();
  LoggedOn = 0;
  Streams();
  Accounts();
  PartyAndAdditions();
  MapChanges();
  Adventures(argv[2]);
  Waves();
  Pictures();
  ScriptsAndPaths();
  return 0;
}
