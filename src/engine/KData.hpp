#pragma once
// The framework's local store and web requests, all class-level. The store is
// a text map kept by corvel::utils::Data in the shared object
// "Corvel/localData"; it opens on first use and, unless told otherwise,
// every write rewrites the whole stored object at once. Requests load a URL
// as text and hand the answer to a callback on the main thread; one request
// at a time: a newer one takes over the loader and callback slots.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "plinth/events/Event.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/net/URLLoader.hpp"
#include "rt/Object.hpp"

namespace engine {

class KData : public rt::Object {
  RT_CLASS
 public:
  using Json = nlohmann::json;
  using OnLoad = std::function<void(const std::string&)>;
  using OnError = std::function<void()>;

  KData() = delete;

  static constexpr const char* DEFAULT_FILE = "localData";

  static inline bool localConnected = false;
  static inline std::optional<std::string> currentLocalFile = std::string(DEFAULT_FILE);
  static inline std::shared_ptr<plinth::net::URLLoader> loader;
  static inline OnLoad loaderOnLoad;
  static inline OnError loaderOnError;
  static void initStatics();

  // Local store.
  static void setLocal(const std::string& key, const std::string& value, bool flush = true);
  static std::string getLocal(const std::string& key, const std::string& defaultValue = "");
  static void loadLocal(const std::string& file = DEFAULT_FILE);
  // Always the given file, whichever one the store was loaded from.
  static void saveLocal(const std::string& file = DEFAULT_FILE, bool overwrite = true);

  // How a key this process wrote is saved when another instance of the
  // program saved it since this one last read or saved the store (see
  // plinth::net::SharedObject::Merge); a key without a merge keeps this
  // process's value. A key this process did not write takes the saved one.
  using Merge = plinth::net::SharedObject::Merge;
  static void setLocalMerge(const std::string& key, Merge merge);

  // Numbers kept as text: written with "%.15g"; read back from the leading
  // "0x" hex or signed decimal digits, none when the text starts otherwise.
  static std::string numberToText(double value);
  static std::optional<int32_t> textToInt(const std::string& text);

  // JSON. A text that is not JSON raises an rt::Error with the reader's message.
  static std::string getAsset(const std::string& id);
  static Json getLocalJson(const std::string& key = "json", const std::string& defaultValue = "");
  static void setLocalJson(const std::string& key, const Json& value, bool flush = true);
  static Json getAssetJson(const std::string& id);
  static Json StringToJson(const std::string& text);
  static std::string JsonToString(const Json& value);

  // Web requests. Only http and https addresses are loaded; any other ends as
  // an I/O error. An onError given as none keeps the one of an earlier request.
  static void get(const std::string& url, OnLoad onLoad, OnError onError = nullptr);
  // The fields of `params`, in their order, as the form body.
  static void post(const std::string& url, const std::shared_ptr<rt::Record>& params, OnLoad onLoad,
                   OnError onError = nullptr);
  static void httpOnLoad(plinth::events::Event& event);
  // Does nothing while no request has ever given an error callback.
  static void httpOnErr(plinth::events::Event& event);

 private:
  static void connect(const std::optional<std::string>& file);
  static std::map<std::string, Merge>& merges();
  // Gives the merges to the store loaded.
  static void applyMerges();
  static void startLoad(const plinth::net::URLRequest& request, OnLoad onLoad, OnError onError);
};

}  // namespace engine
