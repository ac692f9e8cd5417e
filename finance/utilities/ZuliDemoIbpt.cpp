// The demo office's IBPT rates, loaded by the import from a small file in the
// federal layout.
#include "ZuliDPAtualizarIndiceIBPTLeiTransp.h"

#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>

using namespace platform;

namespace {

int CarregarTaxasIbpt() {
  // A second demo finds every rate stored and writes nothing.
  const QString pasta = QDir(Nutil::PegarDirTemp()).filePath(QStringLiteral("ibpt-demo"));
  QDir().mkpath(pasta);
  const QString arquivo = QDir(pasta).filePath(QStringLiteral("TabelaIBPTaxSC24.1.A.csv"));
  // A file that cannot be written fails the step, naming it.
  ArquivoSeguro::Gravar(
      arquivo,
      "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;"
      "versao;fonte\r\n"
      "1701;;1;\"Assessoria ou consultoria de qualquer natureza\";13.45;0.00;0.00;2.00;01/01/2024;31/12/2099;"
      "A1B2C3;24.1.A;IBPT\r\n"
      "1719;;1;\"Contabilidade, inclusive serviços técnicos e auxiliares\";13.45;0.00;0.00;2.00;01/01/2024;"
      "31/12/2099;A1B2C3;24.1.A;IBPT\r\n"
      "1720;;1;\"Consultoria e assessoria econômica ou financeira\";13.45;0.00;0.00;2.00;01/01/2024;31/12/2099;"
      "A1B2C3;24.1.A;IBPT\r\n");
  DMPtr<TZuliDPAtualizarIndiceIBPTLeiTransp> p =
      CriarDMNovoAs<TZuliDPAtualizarIndiceIBPTLeiTransp>(QStringLiteral("TZuliDPAtualizarIndiceIBPTLeiTransp"));
  p->Param(QStringLiteral("pProcessamento")).SetAsString(QStringLiteral("0"));
  p->Param(QStringLiteral("pTipoLocal")).SetAsString(QStringLiteral("0"));
  p->Param(QStringLiteral("pCaminhoArquivo")).SetAsString(arquivo);
  p->ValidarDado();
  p->Executar();
  QFile::remove(arquivo);
  return p->FCountReg;
}

const DemoStep passo72{72, QStringLiteral("Alíquotas IBPT do estado do escritório"), CarregarTaxasIbpt};

}  // namespace
