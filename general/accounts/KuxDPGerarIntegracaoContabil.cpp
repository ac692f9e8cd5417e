/*
 * Generates the accounting entries of an office and period, sharing the chosen sources between the
 * accounting engine and a finance process that is created by its class name. Executar first drops
 * the sources whose module does not post, then splits the rest into FGerarKux for the engine and
 * FGerarFin for the finance process. When replacement is asked for, the earlier entries of the
 * sources this run writes again are deleted before either of them starts. Deletion and both
 * generations share one transaction, and the messages of both end up in this process's tree, also
 * when they fail.
 */
#include "KuxDPGerarIntegracaoContabil.h"
#include "KuxContabilizacaoKux.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

using namespace platform;

namespace {

// Looked up in the class registry at run time, so this code builds and runs without the class;
// GerarFinanceiro and Regenerado both allow for its absence.
const QString kProcessoFinanceiro = QStringLiteral("TZuliDPGerarContabilizacao");
const QString kSufixoFinanceiro = QStringLiteral("KuxLctoCtbFinVelho");
const QString kNaoContabilizar = QStringLiteral("Escritório Selecionado está Configurado para não Contabilizar.");
// Counted in characters of key text with the commas between them, not in keys.
constexpr int TamanhoBloco = 900;

bool Produto0() { return Session::current().PegarProduto() == 0; }

// A posting switch of a module's settings; 0 without the table or the row.
int Chave(const char* tabela, int escritorio) {
  if (!TabelaExiste(nDMConexao(), QLatin1String(tabela))) return 0;
  const QVariant v = nDMSQLDataSet().PegarValorCampo(QLatin1String(tabela), QStringLiteral("CONTABILIZA"),
                                                     QStringLiteral("CODIGOESCRIT = ?"), {escritorio});
  // The number itself is returned, not just yes or no, since Separar tells a finance setting of 2
  // from the others. A null or a text that is no number gives 0.
  return v.toString().trimmed().toInt();
}

}  // namespace

TnKuxDPGerarIntegracaoContabil::TnKuxDPGerarIntegracaoContabil(QObject* parent) : TnDMPowerParam(parent) {
  SetMsgTreeExibir(true);
}

void TnKuxDPGerarIntegracaoContabil::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 5);
  AddParamsPeriodo(params, 10, 12,
                   {.dicaInicial = "Informe a data incial do período para gerar os lançamentos de integração contábil",
                    .dicaFinal = "Informe a data final do período para gerar os lançamentos de integração contábil"});
  params.AddParam({.alias = "pGerar",
                   .caption = "Gerar",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 15,
                   .list = kux::OpcoesContabilizacaoGerarByModulo(0).join(QLatin1Char(';')),
                   .required = true});
  params.AddParam({.alias = "pDeletar",
                   .caption = "Substituir Dados Existentes",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 20,
                   .list = "Sim=1;Não=0",
                   .required = true,
                   .defaultValue = "0"});
  // Set by the general module's receivable header posting itself: its
  // receivables go to the engine whatever the product.
  params.AddParam({.alias = "pOrigemCabecalho", .kind = TnTipoParam::ntpOculto, .position = 90, .visible = false});
  // Set by a document's own redo of its accounting: only that payable or transaction.
  params.AddParam({.alias = "pCodigoDocumento", .kind = TnTipoParam::ntpOculto, .position = 91, .visible = false});
}

void TnKuxDPGerarIntegracaoContabil::LerFontesPermitidas() {
  // -1 means not read yet. Each of these two switches is read when the first source that needs it
  // turns up, and stays -1 if none does, so the messages at the end come only for modules that
  // were asked for.
  FContabilizarFinKux = -1;
  FContabilizarInc = -1;
  FGerar.clear();
  // With codes 0, 5 and 7, a finance switch of 1 and a development switch of 0, FGerar ends as 0
  // and 5 and one message reports the module of 7. Codes outside 0 to 8 are dropped without a
  // message.
  for (int codigo : kux::CodigosContab(Param("pGerar").GetAsString())) {
    if (codigo >= 0 && codigo <= 5) {
      if (FContabilizarFinKux < 0) FContabilizarFinKux = Chave("KUXCFGFINANCEIRO", FCodigoEscrit);
      if (FContabilizarFinKux != 0) FGerar << codigo;
    } else if (codigo == 6) {
      // One source alone uses this switch, so it is neither kept nor reported at the end.
      if (Chave("KUXCFGVENDA", FCodigoEscrit) == 0)
        MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Módulo Vendas: ") + kNaoContabilizar);
      else
        FGerar << codigo;
    } else if (codigo == 7 || codigo == 8) {
      if (FContabilizarInc < 0) FContabilizarInc = Chave("KUXCFGINCORPORACAO", FCodigoEscrit);
      if (FContabilizarInc != 0) FGerar << codigo;
    }
  }
  if (FContabilizarFinKux == 0)
    MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Módulo Financeiro: ") + kNaoContabilizar);
  if (FContabilizarInc == 0)
    MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Módulo Incorporação: ") + kNaoContabilizar);
}

// The finance process has its own numbering: source 0 goes to it as "1", 2 as "2" and 5 as "0". On
// product 0, off the cash basis and without the receivable header origin, sources 0, 2 and 5 give
// FGerarFin "1;2;0" and FGerarKux with just 2. On other products everything goes to the engine
// under its own code.
void TnKuxDPGerarIntegracaoContabil::Separar() {
  FGerarKux.clear();
  FGerarFin.clear();
  const bool produto0 = Produto0();
  const auto fin = [this](const char* c) {
    FGerarFin += (FGerarFin.isEmpty() ? QString() : QStringLiteral(";")) + QLatin1String(c);
  };
  // Source 2 can turn into 4 below, and 4 may have been chosen as well; the test keeps the engine
  // from getting it twice.
  const auto kux = [this](int c) {
    if (!FGerarKux.contains(c)) FGerarKux << c;
  };
  for (int codigo : FGerar) {
    switch (codigo) {
      case 0:
        produto0 && !ReceberKux() ? fin("1") : kux(0);
        break;
      case 2:
        // On the cash basis the finance product posts its receipts as transfers.
        if (!produto0) {
          kux(2);
        } else if (Chave("KUXCFGFINANCEIRO", FCodigoEscrit) == 2) {
          kux(4);
        } else {
          // The receipts the finance process does not post (those of no
          // finance receivable) go to the engine after it.
          fin("2");
          kux(2);
        }
        break;
      case 5:
        produto0 ? fin("0") : kux(5);
        break;
      case 1:
      case 3:
      case 4:
      case 6:
      case 7:
      case 8:
        kux(codigo);
        break;
      default:
        break;
    }
  }
}

// False when the parameter does not exist or is empty, which is the case of a run started by hand.
// Separar, TabelaVinculo and Regenerado all ask here, so that posting, deletion and the choice of
// what to delete agree about source 0.
bool TnKuxDPGerarIntegracaoContabil::ReceberKux() const {
  const TnpqParamItem* p = npqPowerParam.ParamUnCheck(QStringLiteral("pOrigemCabecalho"));
  return p && p->GetAsString().trimmed().compare(QLatin1String("KUXCONTARECEBERCAB"), Qt::CaseInsensitive) == 0;
}

// Codes 2, 3 and 4 share the default table, so a caller that wants just one of them must filter
// further, as Excluir does.
QString TnKuxDPGerarIntegracaoContabil::TabelaVinculo(int codigo) const {
  switch (codigo) {
    case 0:
      return Produto0() && !ReceberKux() ? QStringLiteral("CONTARECEBERCTB") : QStringLiteral("KUXCONTARECEBERCABCTB");
    case 1:
      return QStringLiteral("KUXCONTAPAGARCABCTB");
    case 5:
      return QStringLiteral("SERVICONOTACTB");
    case 6:
      return QStringLiteral("VENDACTB");
    case 7:
      return QStringLiteral("OBRAORCAMENTOCTB");
    case 8:
      return QStringLiteral("NOTAENTRADACTB");
    default:
      return QStringLiteral("KUXACERTOCTB");
  }
}

// The earlier entries of the chosen sources in the period, with their
// shares and links, key block by key block.
void TnKuxDPGerarIntegracaoContabil::Excluir(const QList<int>& codigos) {
  TnDMConexao& con = nDMConexao();
  // Keys are gathered over all sources before anything is deleted, and each is kept once even if
  // several sources link to the same entry.
  QList<qint64> chaves;
  for (int codigo : codigos) {
    const QString vinculo = TabelaVinculo(codigo);
    if (!TabelaExiste(con, vinculo)) continue;
    QString junta = QStringLiteral(
                        "join %1 CO on CO.CODIGOESCRIT = CT.CODIGOESCRIT"
                        " and CO.KUXCHAVELCTOCTB = CT.KUXCHAVELCTOCTB ")
                        .arg(vinculo);
    QVariantList binds{FCodigoEscrit, FDataInicial, FDataFinal};
    if (vinculo == QLatin1String("KUXACERTOCTB")) {
      // Code 2 gives 1, code 3 gives 2 and code 4 gives 3, which keeps the deletion from taking
      // the entries of the other two sources in the same table.
      const int finalidade = codigo == 2 ? 1 : codigo == 3 ? 2 : 3;
      junta += QStringLiteral(
                   "join KUXACERTO AC on AC.CODIGOESCRIT = CO.CODIGOESCRIT and AC.CODIGOACERTO ="
                   " CO.CODIGOACERTO and AC.FINALIDADEACERTO = %1 and AC.TIPOACERTO in (%2)"
                   " and AC.DATAACERTO between ? and ? ")
                   .arg(finalidade)
                   .arg(codigo == 2 || codigo == 3 ? QStringLiteral("1, 7") : QStringLiteral("1, 2, 4, 6, 8, 5"));
      // The join now has its own two dates, and its text stands before the where, so those dates
      // must come first: settlement from and to, then office, then entry from and to. An entry is
      // taken only if its settlement's date is in the period too.
      binds = {FDataInicial, FDataFinal, FCodigoEscrit, FDataInicial, FDataFinal};
    }
    auto q = con.ExecuteQueryView(QStringLiteral("select distinct CT.KUXCHAVELCTOCTB from KUXLCTOCTB CT %1"
                                                 "where CT.CODIGOESCRIT = ? and CT.DATALCTOCTB between ? and ?")
                                      .arg(junta),
                                  binds);
    for (q->first(); !q->eof(); q->next()) {
      const qint64 k = q->field(0).value().toLongLong();
      if (!chaves.contains(k)) chaves << k;
    }
  }
  // Blocks as the framework's key filter packs them: a new one past 900 characters of keys.
  QList<QList<qint64>> blocos;
  int tamanho = 0;
  for (qint64 k : chaves) {
    // The size is tested before the key is added, so a block may end a little above the limit.
    // Keys of 8 digits count 8 for the first and 9 for each next: 100 keys make 899, one more
    // still fits, and the block closes at 101 keys and 908 characters. Without keys there is no
    // block and nothing is deleted.
    if (blocos.isEmpty() || tamanho > TamanhoBloco) {
      blocos.append(QList<qint64>());
      tamanho = 0;
    }
    tamanho += static_cast<int>(QString::number(k).size()) + (blocos.last().isEmpty() ? 0 : 1);
    blocos.last() << k;
  }
  FBlocos = 0;
  // Every block is deleted from the link tables of all the sources, whichever of them found the
  // key, so no link is left to an entry that goes.
  QStringList tabelas;
  for (int codigo : codigos) {
    if (Produto0())
      for (const char* t : {"LCTOGERKUX", "LCTOCTBKUX"})
        if (!tabelas.contains(QLatin1String(t))) tabelas << QLatin1String(t);
    const QString v = TabelaVinculo(codigo);
    if (!tabelas.contains(v)) tabelas << v;
  }
  TransactionGuard guarda(con);
  for (const QList<qint64>& bloco : blocos) {
    QStringList marcas;
    QVariantList valores;
    for (qint64 k : bloco) {
      marcas << QStringLiteral("?");
      valores << k;
    }
    const QString chavesIn = QStringLiteral("KUXCHAVELCTOCTB in (%1)").arg(marcas.join(QLatin1Char(',')));
    // The office leads because its question mark stands before those of the keys.
    QVariantList comEscrit{FCodigoEscrit};
    comEscrit += valores;
    for (const QString& t : tabelas)
      if (TabelaExiste(con, t))
        con.ExecuteDirect(QStringLiteral("delete from %1 where CODIGOESCRIT = ? and (%2)").arg(t, chavesIn), comEscrit);
    // The shares carry no office of their own: their entry's key is enough.
    con.ExecuteDirect(QStringLiteral("delete from KUXLCTOGER where %1").arg(chavesIn), valores);
    // Last of the block, after the links and shares that carry its key.
    con.ExecuteDirect(QStringLiteral("delete from KUXLCTOCTB where CODIGOESCRIT = ? and (%1)").arg(chavesIn),
                      comEscrit);
    ++FBlocos;
  }
  guarda.commit();
}

void TnKuxDPGerarIntegracaoContabil::GerarFinanceiro() {
  // A missing class is reported but is no failure: the caller goes on to the engine and commits.
  if (!FindClassInfo(kProcessoFinanceiro)) {
    MsgTree(TnTipoMensagem::ntMsgErro,
            QStringLiteral("Módulo Financeiro: o processo de contabilização do financeiro (%1) não está disponível;"
                           " as demais origens foram geradas.")
                .arg(kProcessoFinanceiro));
    return;
  }
  // The data module belongs to this method from here on, and each way out below has to destroy it.
  DataModule* dm = &CriarDM(kProcessoFinanceiro, nullptr, kSufixoFinanceiro);
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm);
  if (!processo) {
    DestruirDMDefinitivo(dm);
    throw Error(QStringLiteral("Classe %1 não é um processo.").arg(kProcessoFinanceiro));
  }
  const auto copiar = [this, processo] {
    const MessageList& lista = processo->GetMsgLista();
    if (lista.empty()) {
      MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Dados Contábeis Gerados com Sucesso!"));
      return;
    }
    MessageNode* topo = MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Gerar Integração Contábil"));
    // Only the top level of the process's messages is taken, placed flat under the heading.
    for (const auto& n : lista.roots()) MsgTree(n->kind, n->text, topo);
  };
  try {
    processo->Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FCodigoEscrit);
    processo->Param(QStringLiteral("pDataInicial")).SetAsDate(FDataInicial);
    processo->Param(QStringLiteral("pDataFinal")).SetAsDate(FDataFinal);
    processo->Param(QStringLiteral("pDestino")).SetAsString(QStringLiteral("3"));
    // In the finance process's own numbering, as Separar built it, not in this process's source
    // codes.
    processo->Param(QStringLiteral("pGerar")).SetAsString(FGerarFin);
    processo->Executar();
  } catch (...) {
    // The messages live in the process, so they are copied before it is destroyed.
    copiar();
    DestruirDMDefinitivo(processo);
    throw;
  }
  copiar();
  DestruirDMDefinitivo(processo);
}

// Whether this run writes the source's data again: an earlier generation
// that nothing here regenerates is kept, not deleted.
bool TnKuxDPGerarIntegracaoContabil::Regenerado(int codigo, const kux::TnContabilizacaoKux* motor) const {
  const bool financeiro = FindClassInfo(kProcessoFinanceiro) != nullptr;
  if (Produto0()) {
    // These are the sources Separar hands to the finance process alone, so they are written again
    // only if its class is registered.
    if ((codigo == 0 && !ReceberKux()) || codigo == 5) return financeiro;
    // Receipts go to the finance process, or as transfers on the cash basis.
    if (codigo == 2) return financeiro && motor && !FGerarKux.isEmpty() && FGerarKux.contains(2);
  }
  // Being on the engine's list is not enough: the engine must also say that it generates the
  // source. Without an engine the answer is no.
  return motor && FGerarKux.contains(codigo) && motor->GeraFonte(codigo);
}

// The first and last messages go under the heading, which exists only on product 0; elsewhere they
// are roots. In between, a detail hangs from the message just before it, so two details in a row
// nest one inside the other, and a message that is no detail becomes a root.
void TnKuxDPGerarIntegracaoContabil::GerarMotor(kux::TnContabilizacaoKux& motor) {
  const auto copiar = [this, &motor] {
    const auto& msgs = motor.Mensagens();
    if (msgs.isEmpty()) return;
    MessageNode* topo =
        Produto0() ? MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Gerar Integração Contábil - Novo"))
                   : nullptr;
    MessageNode* anterior = nullptr;
    for (int i = 0; i < msgs.size(); ++i) {
      const auto& m = msgs[i];
      MessageNode* pai = nullptr;
      if (i == 0 || i == msgs.size() - 1)
        pai = topo;
      else if (m.detalhe)
        pai = anterior;
      anterior = MsgTree(m.tipo, m.texto, pai);
    }
  };
  try {
    motor.Executar();
  } catch (...) {
    copiar();
    throw;
  }
  copiar();
}

void TnKuxDPGerarIntegracaoContabil::Executar() {
  TnDMPowerParam::Executar();
  FCodigoEscrit = Param("pCodigoEscrit").GetAsString().trimmed().toInt();
  FDataInicial = Param("pDataInicial").GetAsDate();
  FDataFinal = Param("pDataFinal").GetAsDate();
  if (FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("A data final não pode anteceder a data inicial, verifique!"));
  FDeletarExistente = Param("pDeletar").GetAsString().trimmed() == QLatin1String("1");
  FBlocos = 0;
  // Needs the office read above, and Separar in turn needs the list that this leaves in FGerar.
  LerFontesPermitidas();
  Separar();
  // An empty parameter gives 0, which means the whole period's documents and not a single one.
  const int documento = Param("pCodigoDocumento").GetAsString().trimmed().toInt();
  if (documento > 0) {
    // One payable or transaction: the engine posts it by its accounts' tables, whatever the regime.
    FGerarFin.clear();
    FGerarKux.clear();
    // Replaces what Separar decided, but starts from FGerar, so a source whose module does not
    // post stays out here too. Source 2 goes to the engine as 2 even on the cash basis.
    for (int codigo : FGerar)
      if (codigo >= 1 && codigo <= 4) FGerarKux << codigo;
  }
  std::unique_ptr<kux::TnContabilizacaoKux> motor;
  // With no source for the engine the pointer stays null, and the steps below that use it test for
  // that.
  if (!FGerarKux.isEmpty())
    motor = kux::TnFactoryContabilizacaoKux::NovaContabilizacao(FDataInicial, FDataFinal, FCodigoEscrit,
                                                                static_cast<int>(kux::TnTipoContabilizacao::tcGeracao),
                                                                FGerarKux, QString(), 0);
  if (motor && documento > 0) motor->SetDocumento(documento);
  FSubstituidos.clear();
  if (FDeletarExistente) {
    QStringList mantidas;
    for (int codigo : FGerar) {
      // A chosen source that this run would not write again keeps its entries and is named in the
      // warning; deleting it would leave the period without them.
      if (Regenerado(codigo, motor.get()))
        FSubstituidos << codigo;
      else
        mantidas << kux::NomeFonteContab(codigo);
    }
    if (!mantidas.isEmpty())
      MsgTree(TnTipoMensagem::ntMsgAviso,
              QStringLiteral("Dados existentes mantidos, por não serem gerados novamente nesta execução: %1.")
                  .arg(mantidas.join(QStringLiteral(", "))));
  }
  // One transaction: a failure of either engine brings the deleted entries back.
  TransactionGuard guarda;
  // Has to come before both generations, as it deletes by source and period and would take the new
  // entries along with the old.
  if (!FSubstituidos.isEmpty()) Excluir(FSubstituidos);
  if (!FGerarFin.isEmpty()) GerarFinanceiro();
  if (motor) GerarMotor(*motor);
  // Reached only when nothing above threw.
  guarda.commit();
}

// One process under three captions, each offered to its own modules; the code that runs is the
// same and goes by the product of the session.
static const ClassRegistrar registro({
    .name = "TnKuxDPGerarIntegracaoContabil",
    .kind = "DP",
    .create = fabrica<TnKuxDPGerarIntegracaoContabil>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05,
               .caption = "Gerar Dados Contábeis no Financeiro",
               .index = 3,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::Zuli, Modulo::nKux}},
              {.category = KuxPkPbMenu::Utilitarios05,
               .caption = "Gerar Dados Contábeis no Vendas",
               .index = 3,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::Wemo}},
              {.category = KuxPkPbMenu::Utilitarios05,
               .caption = "Gerar Dados Contábeis no Incorporação",
               .index = 3,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::Lavo}}},
});
