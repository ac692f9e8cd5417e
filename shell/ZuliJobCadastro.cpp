#include "ZuliJobCadastro.h"

#include "TnInserirOuAtualizarJobCadastroPadrao.h"

#include <platform/schema.h>

void TZuliJobCadastro::DepoisConverter(QObject* sender) { TnInserirOuAtualizarJobCadastroPadrao::Executar(sender); }

static const bool ganchoDepoisConverter = [] {
  platform::SchemaRegistry::instance().onDepoisConverter([] { TZuliJobCadastro::DepoisConverter(nullptr); });
  return true;
}();
