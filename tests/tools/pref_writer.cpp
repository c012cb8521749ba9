// pref_writer PATH ROUND: opens the SQLite preference store at PATH and writes until it is
// killed, printing "ack KEY VALUE" on stdout once each write has returned. Keys are unique per
// write (ROUND keeps them apart across runs); "counter" is rewritten and only ever rises.
#include "engine/storage/PrefStore.h"

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

void Ack(const std::string& lines) {
  // One write per acknowledgement: a kill never leaves half of one in the pipe.
  size_t done = 0;
  while (done < lines.size()) {
    const ssize_t n = write(1, lines.data() + done, lines.size() - done);
    if (n <= 0) std::exit(3);
    done += static_cast<size_t>(n);
  }
}

// Appends rather than chains operator+, which g++ 12 at -O3 misreads as an overlapping copy.
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

std::string Line(const std::string& key, const std::string& value) { return Cat({"ack ", key, " ", value, "\n"}); }

std::string FloatText(float f) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  auto store = engine::OpenSqlitePrefStore(argv[1]);
  if (!store) return 1;
  const int32_t round = std::atoi(argv[2]);
  for (int32_t n = 0;; ++n) {
    const std::string tag = Cat({"r", std::to_string(round), ".", std::to_string(n)});
    switch (n % 4) {
      case 0:
        store->SetInt(Cat({"i", tag}), n);
        Ack(Line(Cat({"i", tag}), std::to_string(n)));
        break;
      case 1: {
        const float v = static_cast<float>(n) * 0.37f + 0.001f;
        store->SetFloat(Cat({"f", tag}), v);
        Ack(Line(Cat({"f", tag}), FloatText(v)));
        break;
      }
      case 2:
        store->SetString(Cat({"s", tag}), Cat({"v", tag, "-\xc3\xbc"}));
        Ack(Line(Cat({"s", tag}), Cat({"v", tag, "-\xc3\xbc"})));
        break;
      default: {
        const int32_t counter = round * 1000000 + n;
        engine::PrefStore::Transaction t(*store);
        store->SetInt(Cat({"ta", tag}), n);
        store->SetString(Cat({"tb", tag}), Cat({"x", tag}));
        store->SetInt("counter", counter);
        t.Commit();
        Ack(Cat({Line(Cat({"ta", tag}), std::to_string(n)), Line(Cat({"tb", tag}), Cat({"x", tag})),
                 Line("counter", std::to_string(counter))}));
        break;
      }
    }
  }
}
