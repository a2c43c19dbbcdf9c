/*
 * Emits the store on its stream only while the shared flag, set and cleared by the stream's hooks,
 * is true.
 */
#include "pkg_flux/kiv_store.h"

KivStore::KivStore(const Transformer& transformer)
    : streamController_(KivStreamController<KivStore*>::Hooks{
          .onListen = [listened = listened_](bool) { *listened = true; },
          .onCancel = [listened = listened_] { *listened = false; },
      }) {
  changes_.emplace(transformer(streamController_.stream()));
}

void KivStore::trigger() {
  if (*listened_) streamController_.add(this);
}
