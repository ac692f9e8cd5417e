/*
 * Turns an office's fixed services into variable service rows dated on the chosen issue date, so
 * they can be billed along with the other variable ones. Executar reads the fixed services,
 * converts those priced in a currency with the quote of the day DiaCotacao picks, and writes
 * through the TZuliDMServicoVariavel module inside one transaction. A missing quote is reported
 * and skips that service alone, while a failed write ends the run before the commit. Rows are
 * marked with a fixed note, by which a later run recognises what it has already generated.
 */
#include "ZuliDPGerarFixoVariavel.h"
#include "ZuliPkMenus.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

using namespace platform;

namespace {

// Both the text written to each row and the mark searched for before inserting. If it changes,
// rows saved with the old text are no longer recognised, and a repeated run inserts them again.
const QString ObservacaoFixo = QStringLiteral("Serviço Fixo");

}  // namespace

void TZuliDPGerarFixoVariavel::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  AddParamEscritorio(params, 0, {.proporAtual = true});
  params.AddParam({.alias = "pDataEmissao",
                   .caption = "Data Emissão",
                   .kind = K::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .required = true,
                   .defaultValue = Clock::current().today().toString(QStringLiteral("dd/MM/yyyy"))});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
  // Optional: left blank, Executar takes today as the quote date.
  params.AddParam(
      {.alias = "pDataAtual", .caption = "Data Cotação", .kind = K::ntpData, .position = 3, .dictionary = "DICDATA"});
  params.AddParam({.alias = "pCodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 4,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit"});
}

// Builds a label for messages, such as "Cliente 12 - " and the name, or just "Cliente 12" when no
// name is found. Only the code is bound; table, column and key become part of the SQL, so pass
// constants and not user text.
QString TZuliDPGerarFixoVariavel::Nomeado(const QString& rotulo, int codigo, const QString& tabela,
                                          const QString& coluna, const QString& chave) {
  const QString nome =
      nDMSQLDataSet().PegarValorCampo(tabela, coluna, chave + QStringLiteral(" = ?"), {codigo}).toString().trimmed();
  return nome.isEmpty() ? QStringLiteral("%1 %2").arg(rotulo).arg(codigo)
                        : QStringLiteral("%1 %2 - %3").arg(rotulo).arg(codigo).arg(nome);
}

// Maps the base date to the day a quote is stored under. From 15/03/2024, type 2 gives 01/03/2024,
// type 7 gives 01/01/2024, and other types keep the day itself.
QDate TZuliDPGerarFixoVariavel::DiaCotacao(int tipo, const QDate& dia) {
  if (tipo == 2) return QDate(dia.year(), dia.month(), 1);
  if (tipo == 7) return QDate(dia.year(), 1, 1);
  return dia;
}

void TZuliDPGerarFixoVariavel::Executar() {
  TnDMPowerParam::Executar();
  const int escrit = Param("pCodigoEscrit").GetAsString().trimmed().toInt();
  const QDate emissao = Param("pDataEmissao").GetAsDate();
  QDate cotacaoBase = Param("pDataAtual").GetAsDate();
  if (!cotacaoBase.isValid()) cotacaoBase = Clock::current().today();

  // The selections are codes and ranges of integers: nothing typed reaches the SQL text.
  QString sql = QStringLiteral(
      "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICOFIXO, CODIGOMOEDA from SERVICOFIXO"
      " where CODIGOESCRIT = ?");
  for (const auto& [alias, coluna] :
       {std::pair{"pCodigoCliente", "CODIGOCLIENTE"}, std::pair{"pCodigoServicoEscrit", "CODIGOSERVICOESCRIT"}}) {
    const QString selecao = Param(QString::fromLatin1(alias)).GetAsString().trimmed();
    if (!selecao.isEmpty())
      sql += Nutilinclusao::FilterInterval(QString::fromLatin1(coluna), selecao, Nutilinclusao::tiNumeric, true);
  }
  // A service that ended before the issue date is left out; one with no end date stays. This
  // second mark is bound after the office, and the filters between them add no marks of their own.
  sql += QStringLiteral(" and (COMPETFINALVALID >= ? or COMPETFINALVALID is null) order by 1, 2");
  TnDMConexao& con = nDMConexao();
  std::unique_ptr<Dataset> fixos = con.ExecuteQueryView(sql, {escrit, emissao});
  // Runs on every way out from here, including the empty result and an exception. Being declared
  // before the transaction guard, it fires after that guard is gone, so the refresh does not come
  // in the middle of the transaction.
  const auto atualizar = qScopeGuard([this] { AtualizarDM(QStringLiteral("TZuliDMServicoVariavel"), {}, 0); });
  if (fixos->isEmpty()) return;

  DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TZuliDMServicoVariavel"));
  // A condition that is never true opens the dataset with its structure and no rows: it is used
  // here only to append.
  dm->AbrirCondicao(QStringLiteral("1 = 0"));
  Dataset& sv = dm->nClientDataSet;
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(fixos->recordCount(),
                                     QStringLiteral("Gerando informações do Serviço Fixo para o Serviço Variável"));
  int problemas = 0;
  // Covers the whole run: an exception in the loop skips the commit for the rows already applied
  // as well.
  TransactionGuard transacao(con);
  for (fixos->first(); !fixos->eof(); fixos->next()) {
    const int cliente = static_cast<int>(fixos->field(0).asInteger());
    const int servico = static_cast<int>(fixos->field(1).asInteger());
    Decimal valor = Decimal::fromVariant(fixos->field(2).value());
    const int moeda = fixos->field(3).isNull() ? 0 : static_cast<int>(fixos->field(3).asInteger());
    // Counted before the checks below, so skipped services move the bar too and it can reach its
    // total.
    progresso.IncProgressoTotal();
    // No currency, or code 0, means the stored value is used as it is.
    if (moeda != 0) {
      const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("MOEDA"), QStringLiteral("TIPOCOTACAO"),
                                                            QStringLiteral("CODIGOMOEDA = ?"), {moeda});
      // A currency without a type reads as 0 and so uses the base date unchanged.
      const QDate dia = DiaCotacao(tipo.toInt(), cotacaoBase);
      const QVariant cotacao =
          nDMSQLDataSet().PegarValorCampo(QStringLiteral("COTACAO"), QStringLiteral("VALORCOTACAO"),
                                          QStringLiteral("CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, dia});
      // The quote must exist for that exact day; there is no fallback to an earlier one. The
      // service is reported and left out, and the loop goes on with the next.
      if (cotacao.isNull()) {
        MessageNode* erro = GetMsgLista().add(
            TnTipoMensagem::ntMsgErro, QStringLiteral("Não existe valor da cotação da moeda %1 no dia %2. Serviço não "
                                                      "inserido.")
                                           .arg(moeda)
                                           .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
        // The count that ends the run names no one: each problem says whose and which service.
        GetMsgLista().add(ntMsgLinha,
                          QStringLiteral("%1, %2").arg(
                              Nomeado(QStringLiteral("Cliente"), cliente, QStringLiteral("CLIENTE"),
                                      QStringLiteral("RAZAOSOCIALCLIENTE"), QStringLiteral("CODIGOCLIENTE")),
                              Nomeado(QStringLiteral("serviço"), servico, QStringLiteral("SERVICOESCRIT"),
                                      QStringLiteral("DESCRSERVICOESCRIT"), QStringLiteral("CODIGOSERVICOESCRIT"))),
                          erro);
        ++problemas;
        continue;
      }
      // The stored value is a count of currency units: 10 units at a quote of 5.25 become 52.50.
      valor = valor * Decimal::fromVariant(cotacao);
    }
    const QString chave =
        QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?");
    const QVariantList binds{escrit, cliente, servico, emissao};
    // Makes the run repeatable: a service already generated for this office, client and issue date
    // is passed over without a message and is not counted as a problem. Another issue date
    // generates it again.
    if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
                                         chave + QStringLiteral(" and OBSERVSERVVAR = ?"),
                                         QVariantList(binds) << ObservacaoFixo))
      continue;
    // The sequence is taken over all rows of the key, whatever their note, so a generated row does
    // not collide with one entered by hand on the same day.
    const qint64 seq = nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("SERVICOVARIAVEL"),
                                                          QStringLiteral("SEQSERVVAR"), chave, 0, 1, binds);
    sv.append();
    sv["CODIGOESCRIT"].setValue(escrit);
    sv["CODIGOCLIENTE"].setValue(cliente);
    sv["CODIGOSERVICOESCRIT"].setValue(servico);
    sv["DATASERVVAR"].setValue(emissao);
    sv["SEQSERVVAR"].setValue(seq);
    // Quantity is 1, which is why unit price and total get the same value.
    sv["QTDADESERVVAR"].setValue(Decimal(1).toVariant());
    sv["VALORUNITSERVVAR"].setValue(valor.toVariant());
    sv["VALORTOTALSERVVAR"].setValue(valor.toVariant());
    sv["OBSERVSERVVAR"].setValue(ObservacaoFixo);
    sv.post();
    // Applied row by row: the next row's sequence reads this one.
    if (dm->ApplyUpdates(0) != 0) {
      // Prefers the error kept with the rejected row and falls back to naming the service and
      // client when the delta holds none.
      const auto d = sv.delta();
      throw Error(d.empty() ? QStringLiteral("Serviço %1 do cliente %2 não gravado.").arg(servico).arg(cliente)
                            : d.front().error());
    }
  }
  // Services left out for want of a quote do not stop the commit: the good rows are saved and the
  // warning gives the count of the others.
  transacao.commit();
  // Success means no quote was missing, not that rows were added: a repeated run that skips every
  // service ends with this message too.
  if (problemas == 0)
    Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído com sucesso!"));
  else
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Foram encontrados (%1) registros com problemas.").arg(problemas));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarFixoVariavel",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarFixoVariavel>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Gerar Serviços Fixos para Variáveis",
               .index = 16,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};
