// The demo office on one of the own-layout providers for the program's
// headless runs: its municipality takes the system ZULI_TESTE_SISTEMA names
// and its NFS-e configuration points at ZULI_TESTE_URL.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/library.h>

#include "escritorio_de_teste.h"

#include <QStringList>

ZULI_LIBRARY("ZuliProprioATeste", "Zuli")

namespace {

using namespace zuli::escritorio_teste;

int Preparar() {
  platform::TnDMConexao& con = platform::nDMConexao();
  const QStringList cfg{"EnvioLote=" + Endereco("/envio"), "ConsultaSituacao=" + Endereco("/situacao"),
                        "ConsultaLoteRPS=" + Endereco("/lote"),
                        QStringLiteral("XmlNs=http://www.betha.com.br/e-nota-contribuinte-ws"),
                        QStringLiteral("NamespaceServico=http://www.joinville.sc.gov.br/nfse")};
  int n = EscritorioDoTeste(con, 80, "2", cfg);
  return n;
}

const platform::DemoStep passo{999, QStringLiteral("Escritório de teste num provedor de leiaute próprio"), Preparar};

}  // namespace
