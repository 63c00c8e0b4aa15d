// prsgen: writes the game's renderer call-throughs and the tests' recording renderer from the
// game's binding table and the declarations of the exported interface, so that the 184
// signatures are written once, in prismara.h.
//
//   prsgen <prismara.h> <prs_binding_tables.h> calls|fake <output> [--skip name]...
//
// Exit code 0, 1 with a message naming the problem, or 2 for a bad command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the header and the binding table whole, parses the header into a map from export name to
// Declaration, and takes the ordered list of names from the table. The table decides which
// functions are written and in what order, while the header supplies only their signatures. The
// two generators turn one name and its Declaration into the text of one function definition. All
// output gathers in one string that is written at the very end, so an input error leaves an
// existing output file untouched. The parsing is done by regular expressions and rests on the
// plain shape of the declarations.
constexpr const char* kUsage =
    "usage: prsgen <prismara.h> <prs_binding_tables.h> calls|fake <output> [--skip name]...\n"
    "Writes the game's renderer call-throughs (calls) or the tests' recording renderer (fake)\n"
    "for every export of the binding table, from its declaration in prismara.h; --skip leaves\n"
    "an export out.\n"
    "Exit codes: 0 written, 1 an input cannot be read or does not fit, or the output cannot\n"
    "be written, 2 a bad command line.\n";

// params is the full parameter text for the definition, with every parameter named; args holds
// just those names in the same order, for passing them on in a call.
struct Declaration {
  std::string result;
  std::string params;
  std::vector<std::string> args;
};

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "prsgen: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string StripLineComments(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Without a "//" find gives npos and substr keeps the whole line. The space added below stands
    // in for the line break, so a declaration spread over several lines still has its words apart.
    const size_t comment = line.find("//");
    out += line.substr(0, comment);
    out += ' ';
  }
  return out;
}

std::string Trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t");
  // Blank input has to leave here, since substr with npos as its start would throw.
  if (begin == std::string::npos) return "";
  return s.substr(begin, s.find_last_not_of(" \t") - begin + 1);
}

std::string CollapseSpaces(const std::string& s) {
  // The files are read in binary, so this also removes carriage returns, which Trim alone would
  // leave.
  return Trim(std::regex_replace(s, std::regex("\\s+"), " "));
}

// The names of the parameters; an unnamed one gets "a<index>" and the parameter text gains it.
std::vector<std::string> NameParameters(std::string* params) {
  std::vector<std::string> names;
  const std::string trimmed = Trim(*params);
  // The parameter text stays as it is here, so "void" is kept in the definition while the call
  // gets no arguments.
  if (trimmed.empty() || trimmed == "void") return names;
  std::vector<std::string> parts;
  std::stringstream split(trimmed);
  // Splits at every comma, so a parameter's type must not contain one.
  for (std::string part; std::getline(split, part, ',');) parts.push_back(Trim(part));
  static const std::regex kLastName("([A-Za-z_][A-Za-z0-9_]*)\\s*(\\[[^\\]]*\\])?$");
  static const std::regex kIdentifier("[A-Za-z_][A-Za-z0-9_]*");
  std::string rebuilt;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    std::smatch m;
    const auto ids = std::distance(std::sregex_iterator(part.begin(), part.end(), kIdentifier),
                                   std::sregex_iterator());
    // The last word counts as a name only if another word precedes it and it is not a basic type:
    // "float m[16]" gives m, "unsigned int" as the first parameter becomes "unsigned int a0", and
    // "const char*" fails the pattern because it ends in a star.
    const bool named = std::regex_search(part, m, kLastName) && ids >= 2 && m[1] != "int" &&
                       m[1] != "char" && m[1] != "float";
    std::string name;
    if (named) {
      name = m[1];
    } else {
      name = "a" + std::to_string(i);
      part += " " + name;
    }
    names.push_back(name);
    rebuilt += (i ? ", " : "") + part;
  }
  *params = rebuilt;
  return names;
}

bool ParseDeclarations(const std::string& header, std::map<std::string, Declaration>* out) {
  const std::string text = StripLineComments(header);
  // The groups are result type, name and parameters. The result may not cross ';', '(' or '#',
  // which keeps a match from running out of the macro's own definition into a later declaration.
  // The parameters end at the first ')', so they cannot hold parentheses.
  static const std::regex kDecl(
      "PRS_API\\s+([^;(#]*?)\\b(prs_[A-Za-z0-9_]+)\\s*\\(([^)]*)\\)\\s*;");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kDecl);
       it != std::sregex_iterator(); ++it) {
    Declaration d;
    d.result = CollapseSpaces((*it)[1]);
    d.params = CollapseSpaces((*it)[3]);
    // Rewrites d.params as well, so it must follow the collapsing above. If a name is declared
    // twice, the later declaration replaces the earlier.
    d.args = NameParameters(&d.params);
    (*out)[(*it)[2]] = d;
  }
  return !out->empty();
}

// The names of the game's table, in table order.
std::vector<std::string> GameBindings(const std::string& tables) {
  std::vector<std::string> names;
  const size_t begin = tables.find("#define PRS_GAME_BINDINGS(X)");
  if (begin == std::string::npos) return names;
  // The list runs to the next "#define" or the end of the text; begin + 1 steps past the list's
  // own one.
  size_t end = tables.find("#define", begin + 1);
  if (end == std::string::npos) end = tables.size();
  const std::string block = tables.substr(begin, end - begin);
  static const std::regex kEntry("X\\((prs_[A-Za-z0-9_]+)\\)");
  for (auto it = std::sregex_iterator(block.begin(), block.end(), kEntry);
       it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

std::string Join(const std::vector<std::string>& args) {
  std::string s;
  for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
  return s;
}

// An empty slot makes a void function do nothing and any other return a value-initialised result,
// such as 0 for int.
std::string CallThrough(const std::string& name, const Declaration& d) {
  const std::string slot = "g_RendererSlots." + name;
  const std::string call = slot + "(" + Join(d.args) + ")";
  std::string s = d.result + " " + name + "(" + d.params + ") {\n";
  if (d.result == "void") {
    s += "  if (" + slot + ") " + call + ";\n";
  } else {
    s += "  if (!" + slot + ") return {};\n  return " + call + ";\n";
  }
  return s + "}\n";
}

// The call is recorded by name before the answer is fetched; the arguments are not used.
std::string Fake(const std::string& name, const Declaration& d) {
  std::string s = d.result + " " + name + "(" + d.params + ") {\n  Record(\"" + name + "\");\n";
  if (d.result != "void") s += "  return Answer<" + d.result + ">(\"" + name + "\");\n";
  return s + "}\n";
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushing before the check brings out errors still hidden in the buffer; a failed open also
  // ends up false here.
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> pos;
  std::set<std::string> skip;
  // Help is looked for in a pass of its own, so it wins over a mistake anywhere else on the
  // command line.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--skip") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "prsgen: --skip needs an export's name\n");
        return 2;
      }
      // Stepping i consumes the name, so it is not taken for an option or a positional argument.
      skip.insert(argv[++i]);
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "prsgen: unknown option %s (prsgen --help)\n", a.c_str());
      return 2;
    } else {
      pos.push_back(a);
    }
  }
  if (pos.size() != 4) {
    std::fprintf(stderr,
                 "prsgen: %zu argument%s given, it takes prismara.h, the binding table, calls or "
                 "fake, and the output (prsgen --help)\n",
                 pos.size(), pos.size() == 1 ? "" : "s");
    return 2;
  }
  const std::string mode = pos[2];
  if (mode != "calls" && mode != "fake") {
    std::fprintf(stderr, "prsgen: the mode takes calls or fake, not \"%s\"\n", mode.c_str());
    return 2;
  }
  std::string header, tables;
  if (!ReadText(pos[0], &header) || !ReadText(pos[1], &tables)) return 1;
  std::map<std::string, Declaration> declarations;
  if (!ParseDeclarations(header, &declarations)) {
    std::fprintf(stderr, "prsgen: no PRS_API declarations in %s\n", pos[0].c_str());
    return 1;
  }
  const std::vector<std::string> names = GameBindings(tables);
  if (names.empty()) {
    std::fprintf(stderr, "prsgen: no PRS_GAME_BINDINGS list in %s\n", pos[1].c_str());
    return 1;
  }
  std::string text = "// Generated by prsgen from the game's binding table and prismara.h.\n";
  for (size_t i = 0; i < names.size(); ++i) {
    const auto found = declarations.find(names[i]);
    // Tested before the skip list, so even a skipped export must be declared.
    if (found == declarations.end()) {
      std::fprintf(stderr, "prsgen: %s is bound but not declared in %s\n", names[i].c_str(),
                   pos[0].c_str());
      return 1;
    }
    if (skip.count(names[i])) continue;
    if (mode == "calls") {
      text += CallThrough(names[i], found->second);
    } else {
      // The short renderer of the binding test lacks the table's last export.
      const bool last = i + 1 == names.size();
      // Last means last in the table, not last written: if that export is skipped, no guard is
      // written at all.
      if (last) text += "#ifndef FAKE_RENDERER_OMIT_LAST\n";
      text += Fake(names[i], found->second);
      if (last) text += "#endif\n";
    }
  }
  if (!Write(pos[3], text)) {
    std::fprintf(stderr, "prsgen: cannot write %s: %s\n", pos[3].c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}
