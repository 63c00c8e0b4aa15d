// The main routine of the benches on the benchmark library: --help shows the bench's own usage
// with the library's flags it takes, and an unknown flag or a bad value is named in one line
// with exit code 2 before anything runs (the library itself would print its own flags, take a
// bad format for --help, and exit 1). Use ZW_BENCH_MAIN in place of BENCHMARK_MAIN.
#pragma once

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

enum class FlagValue { kText, kSeconds, kCount, kSwitch, kChoice };

struct Flag {
  const char* name;  // after "--benchmark_"
  FlagValue value;
  const char* choices;  // kChoice: the values, separated by '|'
  const char* form;     // how the value is written, when not the choices
  const char* meaning;
};

inline constexpr Flag kFlags[] = {
    {"filter", FlagValue::kText, nullptr, "=REGEX", "run the benchmarks whose names match"},
    {"list_tests", FlagValue::kSwitch, nullptr, "", "list the benchmarks instead of running them"},
    {"min_time", FlagValue::kSeconds, nullptr, "=SECONDS", "the least time of each benchmark"},
    {"min_warmup_time", FlagValue::kSeconds, nullptr, "=SECONDS", "untimed runs before it"},
    {"repetitions", FlagValue::kCount, nullptr, "=N", "runs of each benchmark [1]"},
    {"enable_random_interleaving", FlagValue::kSwitch, nullptr, "", "the runs in random order"},
    {"report_aggregates_only", FlagValue::kSwitch, nullptr, "", "only the repetitions' aggregates"},
    {"display_aggregates_only", FlagValue::kSwitch, nullptr, "", "the same, on the console only"},
    {"format", FlagValue::kChoice, "console|json|csv", "", "the results' form [console]"},
    {"out", FlagValue::kText, nullptr, "=FILE", "also write the results into the file"},
    {"out_format", FlagValue::kChoice, "json|console|csv", "", "that file's form [json]"},
    {"color", FlagValue::kChoice, "auto|true|false", "", "colours on the console [auto]"},
    {"counters_tabular", FlagValue::kSwitch, nullptr, "", "the counters as table columns"},
    {"context", FlagValue::kText, nullptr, "=KEY=VALUE,...", "lines added to the context"},
    {"time_unit", FlagValue::kChoice, "ns|us|ms|s", "",
     "the unit of the times [each benchmark's own]"},
};

inline void Usage(const char* name, const char* about) {
  std::printf("usage: %s [--benchmark_FLAG[=VALUE]]...\n%s\nFlags:\n", name, about);
  for (const Flag& f : kFlags) {
    std::string text = std::string("  --benchmark_") + f.name + f.form;
    if (f.value == FlagValue::kSwitch) text += "[=true|false]";
    if (f.value == FlagValue::kChoice) text += std::string("=") + f.choices;
    std::printf("%-52s %s\n", text.c_str(), f.meaning);
  }
  std::printf("Exit codes: 0 done, 2 a bad command line.\n");
}

// The value's fault in words, or empty when the flag takes it.
inline std::string ValueFault(const Flag& f, const char* value) {
  const std::string v = value != nullptr ? value : "";
  switch (f.value) {
    case FlagValue::kSwitch:
      if (value == nullptr || v == "true" || v == "false") return "";
      return "takes true or false";
    case FlagValue::kChoice: {
      const std::string choices = std::string("|") + f.choices + "|";
      if (value != nullptr && !v.empty() && choices.find("|" + v + "|") != std::string::npos)
        return "";
      // "a|b|c" in words: "a, b or c".
      std::string words = f.choices;
      const size_t last = words.rfind('|');
      words.replace(last, 1, " or ");
      for (size_t bar = words.find('|'); bar != std::string::npos; bar = words.find('|'))
        words.replace(bar, 1, ", ");
      return "takes " + words;
    }
    case FlagValue::kSeconds: {
      char* end = nullptr;
      errno = 0;
      const double s = value != nullptr ? std::strtod(value, &end) : -1;
      if (value != nullptr && v[0] >= '0' && v[0] <= '9' && errno == 0 && *end == '\0' && s >= 0 &&
          s <= 100000)
        return "";
      return "takes seconds 0-100000";
    }
    case FlagValue::kCount: {
      char* end = nullptr;
      errno = 0;
      const long n = value != nullptr ? std::strtol(value, &end, 10) : 0;
      if (value != nullptr && v[0] >= '0' && v[0] <= '9' && errno == 0 && *end == '\0' && n >= 1 &&
          n <= 10000)
        return "";
      return "takes a whole number 1-10000";
    }
    case FlagValue::kText:
      if (value != nullptr && !v.empty()) return "";
      return "needs a value";
  }
  return "";
}

// True when every argument is a flag the benches take with a value it takes; otherwise one
// line naming the first that is not.
inline bool CheckArguments(int argc, char** argv, const char* name) {
  static const char kPrefix[] = "--benchmark_";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool flag = a.rfind(kPrefix, 0) == 0;
    const size_t equals = a.find('=');
    const std::string key = flag ? a.substr(sizeof kPrefix - 1, equals - (sizeof kPrefix - 1)) : "";
    const Flag* found = nullptr;
    for (const Flag& f : kFlags) {
      if (key == f.name) found = &f;
    }
    if (found == nullptr) {
      std::fprintf(stderr, "%s: unknown %s %s (%s --help lists the flags)\n", name,
                   a.size() > 1 && a[0] == '-' ? "option" : "argument", a.c_str(), name);
      return false;
    }
    const char* value = equals == std::string::npos ? nullptr : argv[i] + equals + 1;
    const std::string fault = ValueFault(*found, value);
    if (!fault.empty()) {
      std::fprintf(stderr, "%s: --benchmark_%s %s, not \"%s\"\n", name, found->name, fault.c_str(),
                   value != nullptr ? value : "");
      return false;
    }
  }
  return true;
}

inline int Main(int argc, char** argv, const char* name, const char* about) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage(name, about);
      return 0;
    }
  }
  if (!CheckArguments(argc, argv, name)) return 2;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

#define ZW_BENCH_MAIN(name, about) \
  int main(int argc, char** argv) { return bench::Main(argc, argv, name, about); }
