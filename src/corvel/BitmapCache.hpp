#pragma once
// Bitmaps by asset id, loaded once and shared. A bitmap leaving the cache has
// its pixels freed only when nothing else still holds it: an image or an atlas
// drawing from it keeps it alive and intact.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace corvel {

template <class Bitmap>
class BitmapCache {
 public:
  using Loader = std::function<std::shared_ptr<Bitmap>(const std::string& id)>;
  using Disposer = std::function<void(Bitmap&)>;

  BitmapCache(Loader load = nullptr, Disposer dispose = nullptr)
      : load_(std::move(load)), dispose_(std::move(dispose)) {}

  void setPlatform(Loader load, Disposer dispose) {
    load_ = std::move(load);
    dispose_ = std::move(dispose);
  }

  // The cached bitmap, or a fresh load stored under the id; none (and nothing
  // stored) when no image has that id.
  std::shared_ptr<Bitmap> get(const std::string& id) {
    auto it = entries.find(id);
    if (it != entries.end()) return it->second;
    std::shared_ptr<Bitmap> loaded = load_ ? load_(id) : nullptr;
    if (loaded) entries[id] = loaded;
    return loaded;
  }

  // Maps the id to data; the bitmap it replaces is released (see remove).
  // Storing the bitmap already cached keeps it as it is.
  void overwrite(const std::string& id, std::shared_ptr<Bitmap> data) {
    auto it = entries.find(id);
    if (it != entries.end() && it->second == data) return;
    remove(id);
    entries[id] = std::move(data);
  }

  // Drops the entry; true when there was one. Its pixels are disposed at once
  // only when the cache held the last reference.
  bool remove(const std::string& id) {
    auto it = entries.find(id);
    if (it == entries.end()) return false;
    std::shared_ptr<Bitmap> bitmap = std::move(it->second);
    entries.erase(it);
    if (bitmap && bitmap.use_count() == 1 && dispose_) dispose_(*bitmap);
    return true;
  }

  bool contains(const std::string& id) const { return entries.count(id) != 0; }
  void clear() { entries.clear(); }

  std::map<std::string, std::shared_ptr<Bitmap>> entries;

 private:
  Loader load_;
  Disposer dispose_;
};

}  // namespace corvel
