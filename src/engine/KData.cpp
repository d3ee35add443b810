/*
 * Implements the class-level store and web requests. Every store access first runs connect, which
 * loads a file only while the store is not yet connected. loadLocal records the file, loads it,
 * marks the store connected and hands every registered merge to the loaded store. Writes mark
 * their key changed and, when flushed, save to the current file. The JSON helpers wrap the text
 * calls and turn parse or dump exceptions into rt::fail. get and post build a request and go
 * through startLoad, which refills the single loader and callback slots that httpOnLoad and
 * httpOnErr read.
 */
#include "engine/KData.hpp"

#include "corvel/utils/Data.hpp"
#include "plinth/Assets.hpp"
#include "rt/Error.hpp"
#include "rt/Fn.hpp"
#include "rt/Int32.hpp"

namespace engine {

using corvel::utils::Data;

const rt::ClassInfo& KData::staticClassInfo() {
  static const rt::ClassInfo info("engine.KData", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.initStatics = &KData::initStatics;
    c.addStatic(
        "localConnected", [] { return rt::Value(localConnected); },
        [](const rt::Value& v) { localConnected = v.toBool(); });
    // A null value sets currentLocalFile to none, and none reads back as null.
    c.addStatic(
        "currentLocalFile", [] { return currentLocalFile ? rt::Value(*currentLocalFile) : rt::Value(); },
        [](const rt::Value& v) {
          currentLocalFile = v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
        });
  });
  return info;
}

// Back to the inline defaults. The merge registry is emptied too, so merges must be registered
// again after a reset.
void KData::initStatics() {
  localConnected = false;
  currentLocalFile = std::string(DEFAULT_FILE);
  loader = nullptr;
  loaderOnLoad = nullptr;
  loaderOnError = nullptr;
  merges().clear();
}

void KData::connect(const std::optional<std::string>& file) {
  // Once connected, the file argument is ignored; switching files takes loadLocal.
  if (localConnected) return;
  loadLocal(file.value_or(DEFAULT_FILE));
}

void KData::setLocalMerge(const std::string& key, Merge merge) {
  merges()[key] = merge;
  // A later merge for the same key replaces the earlier one. Before the store is connected, the
  // merge waits for loadLocal.
  if (localConnected) applyMerges();
}

std::map<std::string, KData::Merge>& KData::merges() {
  static std::map<std::string, Merge> merges;
  return merges;
}

void KData::applyMerges() {
  for (const auto& [key, merge] : merges()) Data::_shared->setFieldMerge(key, merge);
}

void KData::setLocal(const std::string& key, const std::string& value, bool flush) {
  // Connects with the default file rather than currentLocalFile; this only matters before the
  // first connection.
  connect(std::string(DEFAULT_FILE));
  Data::write(key, value);
  // Written, whatever the value: it holds against what another instance saved.
  Data::_shared->markChanged(key);
  // With flush false, the value stays in memory until a later save of the whole store.
  if (!flush) return;
  // The store traces a save that fails; the entry stays in memory, and every
  // later save writes it again.
  Data::save(currentLocalFile.value_or(DEFAULT_FILE), true);
}

std::string KData::getLocal(const std::string& key, const std::string& defaultValue) {
  // A null currentLocalFile falls back to the default file through connect.
  connect(currentLocalFile);
  return Data::readString(key, defaultValue);
}

void KData::loadLocal(const std::string& file) {
  currentLocalFile = file;
  Data::load(file);
  localConnected = true;
  // Runs after each load, so a reloaded or switched store gets the merges too.
  applyMerges();
}

void KData::saveLocal(const std::string& file, bool overwrite) { Data::save(file, overwrite); }

std::string KData::numberToText(double value) { return rt::formatReal(value); }

std::optional<int32_t> KData::textToInt(const std::string& text) {
  int32_t value = 0;
  if (!rt::parseInt(text, value)) return std::nullopt;
  return value;
}

std::string KData::getAsset(const std::string& id) { return plinth::Assets::getText(id).value_or(""); }

KData::Json KData::StringToJson(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    rt::fail(e.what());
  }
}

std::string KData::JsonToString(const Json& value) {
  try {
    return value.dump();
  } catch (const Json::exception& e) {
    rt::fail(e.what());
  }
}

KData::Json KData::getLocalJson(const std::string& key, const std::string& defaultValue) {
  return StringToJson(getLocal(key, defaultValue));
}

void KData::setLocalJson(const std::string& key, const Json& value, bool flush) {
  // An empty key becomes "json", the key getLocalJson reads by default.
  setLocal(key.empty() ? std::string("json") : key, JsonToString(value), flush);
}

KData::Json KData::getAssetJson(const std::string& id) { return StringToJson(getAsset(id)); }

void KData::startLoad(const plinth::net::URLRequest& request, OnLoad onLoad, OnError onError) {
  loaderOnLoad = std::move(onLoad);
  // onLoad is always replaced; onError only when one is given.
  if (onError) loaderOnError = std::move(onError);
  loader = std::make_shared<plinth::net::URLLoader>();
  loader->dataFormat = plinth::net::URLLoaderDataFormat::TEXT;
  loader->addEventListener(plinth::events::Event::COMPLETE, &KData::httpOnLoad);
  loader->addEventListener(plinth::net::URLLoader::IO_ERROR, &KData::httpOnErr);
  loader->load(request);
}

void KData::get(const std::string& url, OnLoad onLoad, OnError onError) {
  startLoad(plinth::net::URLRequest(url), std::move(onLoad), std::move(onError));
}

void KData::post(const std::string& url, const std::shared_ptr<rt::Record>& params, OnLoad onLoad,
                 OnError onError) {
  auto variables = std::make_shared<plinth::net::URLVariables>();
  // With no params, the body is an empty variable set.
  if (params)
    for (const auto& [name, value] : params->fields) variables->set(name, value.toString());
  plinth::net::URLRequest request(url);
  request.data = variables;
  request.method = plinth::net::URLRequest::POST;
  startLoad(request, std::move(onLoad), std::move(onError));
}

void KData::httpOnLoad(plinth::events::Event&) {
  // A copy is called because a callback that starts another request replaces loaderOnLoad, and the
  // copy keeps the running function alive. Without a loader, as after initStatics, the callback
  // gets empty text.
  rt::Fn<void(const std::string&)> callback = loaderOnLoad;
  callback(loader ? loader->data : std::string());
}

void KData::httpOnErr(plinth::events::Event&) {
  if (loaderOnError) loaderOnError();
}

}  // namespace engine
