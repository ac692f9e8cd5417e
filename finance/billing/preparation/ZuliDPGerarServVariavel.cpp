#include "ZuliDPGerarServVariavel.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QHash>
#include <QScopeGuard>
#include <map>
#include <set>
#include <tuple>

using namespace platform;

namespace {

const QString MarcaCopia = QStringLiteral("SV");

int Inteiro(const QString& texto) { return texto.trimmed().toInt(); }

}  // namespace

void TZuliDPGerarServVariavel::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
}

void TZuliDPGerarServVariavel::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "pOperacao",
                   .caption = "Operação",
                   .kind = K::ntpCombo,
                   .position = 0,
                   .list = "Gerar=1;Excluir=2",
                   .required = true,
                   .hint = "Informe o tipo de operação"});
  params.AddParam({.alias = "pCodigoEscritOrig",
                   .caption = "Escritório origem",
                   .kind = K::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  params.AddParam({.alias = "pCodigoEscritDest",
                   .caption = "Escritório destino",
                   .kind = K::ntpInteiro,
                   .position = 2,
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  AddParamsPeriodo(params, 3, 4, {.dicaInicial = "Data Inicial", .dicaFinal = "Data Final"});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Código Cliente",
                   .kind = K::ntpMultiSelecao,
                   .position = 5,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente",
                   .hint = "Informe os clientes a gerar no escritório destino"});
  params.AddParam({.alias = "pCodigoServicoEscrit",
                   .caption = "Código Serviço",
                   .kind = K::ntpMultiSelecao,
                   .position = 6,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .lookupClass = "TZuliDCServicoEscrit",
                   .hint = "Informe os serviços para gerar no escritório destino"});
  params.AddParam({.alias = "pConsideraServVarFat",
                   .caption = "Considerar serviços variáveis faturado",
                   .kind = K::ntpCombo,
                   .position = 7,
                   .list = "Sim=1;Não=0",
                   .required = true,
                   .hint = "Serviços variáveis faturados estão com Série e Número NF preenchidos"});
  params.AddParam({.alias = "pConsClienteBaixado",
                   .caption = "Considerar Clientes Baixados",
                   .kind = K::ntpCombo,
                   .position = 8,
                   .list = "Sim=1;Não=0",
                   .required = true,
                   .defaultValue = "1",
                   .hint = "Responda \"Sim\" para considerar os clientes baixados e \"Não\" para deixá-los de fora"});
}

Decimal TZuliDPGerarServVariavel::FatorCliente(const Decimal& origem, const Decimal& destino) {
  const Decimal o = Nutil::RoundValor(origem, 2);
  const Decimal d = Nutil::RoundValor(destino, 2);
  // A client without fixed fees at the origin has no ratio: it is skipped, not a fault of the run.
  if (o.isZero() || d.isZero()) return Decimal();
  Decimal f = Dividir(d, o);
  if (f > Decimal::fromString(QStringLiteral("0.999")) && f < Decimal(1)) f = Decimal(1);
  return f;
}

// The selections are codes and ranges of integers: nothing typed reaches the SQL text.
QString TZuliDPGerarServVariavel::CondicaoServico() const {
  const QString selecao =
      const_cast<TZuliDPGerarServVariavel*>(this)->Param("pCodigoServicoEscrit").GetAsString().trimmed();
  return selecao.isEmpty() ? QString()
                           : Nutilinclusao::FilterInterval(QStringLiteral("CODIGOSERVICOESCRIT"), selecao,
                                                           Nutilinclusao::tiNumeric, true);
}

QString TZuliDPGerarServVariavel::CondicaoCliente(const QString& coluna) const {
  const QString selecao = const_cast<TZuliDPGerarServVariavel*>(this)->Param("pCodigoCliente").GetAsString().trimmed();
  return selecao.isEmpty() ? QString() : Nutilinclusao::FilterInterval(coluna, selecao, Nutilinclusao::tiNumeric, true);
}

void TZuliDPGerarServVariavel::Executar() {
  TnDMPowerParam::Executar();
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(0, QStringLiteral("Gerando serviços variáveis..."));
  try {
    TransactionGuard transacao(nDMConexao());
    if (Inteiro(Param("pOperacao").GetAsString()) == 1)
      Gerar();
    else
      Excluir();
    transacao.commit();
  } catch (const Error& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, e.mensagem() + QStringLiteral("\r\n  Processo cancelado! "));
    AtualizarDM(QStringLiteral("TZuliDMServicoVariavel"), {}, 0);
    return;
  }
  AtualizarDM(QStringLiteral("TZuliDMServicoVariavel"), {}, 0);
  MsgTree(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Processo concluído! "));
}

void TZuliDPGerarServVariavel::Gerar() {
  TnDMConexao& con = nDMConexao();
  const int origem = Inteiro(Param("pCodigoEscritOrig").GetAsString());
  const int destino = Inteiro(Param("pCodigoEscritDest").GetAsString());
  const QDate inicio = Param("pDataInicial").GetAsDate();
  const QDate fim = Param("pDataFinal").GetAsDate();
  const bool faturados = Inteiro(Param("pConsideraServVarFat").GetAsString()) == 1;
  const bool semBaixados = Inteiro(Param("pConsClienteBaixado").GetAsString()) == 1;
  const QString servicos = CondicaoServico();

  // Fixed fees valid in the period, per client, in each office.
  const auto totais = [&](int escrit) {
    QString sql = QStringLiteral(
        "select sf.CODIGOCLIENTE, sum(sf.VALORSERVICOFIXO) from SERVICOFIXO sf"
        " join CLIENTE c on c.CODIGOCLIENTE = sf.CODIGOCLIENTE where sf.CODIGOESCRIT = ?"
        " and sf.COMPETINICIALVALID <= ? and (sf.COMPETFINALVALID >= ? or sf.COMPETFINALVALID is null)");
    if (semBaixados) sql += QStringLiteral(" and c.DATABAIXACLIENTE is null");
    sql += CondicaoCliente(QStringLiteral("sf.CODIGOCLIENTE"));
    sql += QStringLiteral(" group by sf.CODIGOCLIENTE");
    QHash<int, Decimal> t;
    std::unique_ptr<Dataset> ds = con.ExecuteQueryView(sql, {escrit, fim, inicio});
    for (ds->first(); !ds->eof(); ds->next())
      t.insert(static_cast<int>(ds->field(0).asInteger()), Decimal::fromVariant(ds->field(1).value()));
    return t;
  };
  const QHash<int, Decimal> totaisOrigem = totais(origem);
  const QHash<int, Decimal> totaisDestino = totais(destino);

  QString sql = QStringLiteral(
      "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR,"
      " SITANTECIPACAO, SEQLCTO, CODIGOUSUARIO, DATAHORALCTO, CHAVEPGTOANTECIP from SERVICOVARIAVEL"
      " where CODIGOESCRIT = ? and DATASERVVAR between ? and ?");
  sql += servicos;
  if (!faturados) sql += QStringLiteral(" and SERIENS is null and NUMERONS is null");
  sql += QStringLiteral(" order by CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR");
  std::unique_ptr<Dataset> origens = con.ExecuteQueryView(sql, {origem, inicio, fim});

  // Rows of the destination a copy may not overwrite: all but its earlier unbilled copies.
  using Chave = std::tuple<int, int, QDate>;
  std::map<Chave, std::set<int>> ocupados;
  std::map<Chave, int> maiores;
  {
    QString sqlP = QStringLiteral(
        "select CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR from SERVICOVARIAVEL"
        " where CODIGOESCRIT = ? and DATASERVVAR between ? and ?");
    sqlP += servicos;
    sqlP += QStringLiteral(" and not (SERIENS is null and NUMERONS is null and coalesce(CHAVEORIGEM, '') = 'SV')");
    std::unique_ptr<Dataset> p = con.ExecuteQueryView(sqlP, {destino, inicio, fim});
    for (p->first(); !p->eof(); p->next()) {
      const Chave k{static_cast<int>(p->field(0).asInteger()), static_cast<int>(p->field(1).asInteger()),
                    p->field(2).value().toDate()};
      const int seq = static_cast<int>(p->field(3).asInteger());
      ocupados[k].insert(seq);
      maiores[k] = std::max(maiores[k], seq);
    }
  }

  const QString grava = QStringLiteral(
      "update or insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR,"
      " SEQSERVVAR, SERIENS, NUMERONS, SEQSERVNOTAITEM, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
      " OBSERVSERVVAR, SITANTECIPACAO, SEQLCTO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, CHAVEPGTOANTECIP,"
      " CHAVEORIGEM) values (?, ?, ?, ?, ?, null, null, null, 1, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"
      " matching (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR)");
  int clienteAtual = -1;
  Decimal fator;
  for (origens->first(); !origens->eof(); origens->next()) {
    const int cliente = static_cast<int>(origens->field(0).asInteger());
    if (cliente != clienteAtual) {
      clienteAtual = cliente;
      fator = totaisOrigem.contains(cliente) && totaisDestino.contains(cliente)
                  ? FatorCliente(totaisOrigem.value(cliente), totaisDestino.value(cliente))
                  : Decimal();
      if (fator.isZero() && totaisDestino.contains(cliente))
        MsgTree(
            TnTipoMensagem::ntMsgAviso,
            QStringLiteral("Cliente %1 sem serviços fixos no escritório origem: serviços não gerados.").arg(cliente));
    }
    if (fator.isZero()) continue;
    const Chave k{cliente, static_cast<int>(origens->field(1).asInteger()), origens->field(2).value().toDate()};
    int seq = static_cast<int>(origens->field(3).asInteger());
    // A taken number, by a kept row or by another copy of this run, goes after the highest.
    if (ocupados[k].count(seq) != 0) seq = maiores[k] + 1;
    ocupados[k].insert(seq);
    maiores[k] = std::max(maiores[k], seq);
    const Decimal valor = Nutil::RoundValor(Decimal::fromVariant(origens->field(4).value()) * fator, 2);
    con.ExecuteDirect(grava,
                      {destino, cliente, std::get<1>(k), std::get<2>(k), seq, valor.toVariant(), valor.toVariant(),
                       origens->field(5).value(), origens->field(6).value(), origens->field(7).value(),
                       origens->field(8).value(), origens->field(9).value(), origens->field(10).value(), MarcaCopia});
  }
}

void TZuliDPGerarServVariavel::Excluir() {
  TnDMConexao& con = nDMConexao();
  const int destino = Inteiro(Param("pCodigoEscritDest").GetAsString());
  const QDate inicio = Param("pDataInicial").GetAsDate();
  const QDate fim = Param("pDataFinal").GetAsDate();
  const QString servicos = CondicaoServico();
  try {
    con.ExecuteDirect(
        QStringLiteral("delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and DATASERVVAR between ? and ?") +
            servicos + CondicaoCliente(QStringLiteral("CODIGOCLIENTE")) +
            QStringLiteral(" and SERIENS is null and NUMERONS is null and CHAVEORIGEM = 'SV'"),
        {destino, inicio, fim});
  } catch (const Error& e) {
    throw Error(QStringLiteral("Não foi possivel deletar os serviços variáveis! ") + e.mensagem());
  }
  std::unique_ptr<Dataset> ficam = con.ExecuteQueryView(
      QStringLiteral("select CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT from SERVICOVARIAVEL"
                     " where CODIGOESCRIT = ? and DATASERVVAR between ? and ?") +
          servicos +
          QStringLiteral(" and ((SERIENS is not null and NUMERONS is not null and CHAVEORIGEM = 'SV')"
                         " or CHAVEORIGEM is null)"
                         " order by CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR"),
      {destino, inicio, fim});
  if (ficam->isEmpty()) return;
  MessageNode* no =
      MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Os seguintes serviços variáveis não foram excluidos: "));
  for (ficam->first(); !ficam->eof(); ficam->next())
    MsgTree(TnTipoMensagem::ntMsgInformacao,
            QStringLiteral("Escritório: %1  Cliente: %2  Serviço: %3")
                .arg(ficam->field(0).asString(), ficam->field(1).asString(), ficam->field(2).asString()),
            no);
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarServVariavel",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarServVariavel>,
    .menus = {{.category = ZuliPkMenu::Utilitarios15,
               .caption = "Gerar serviços variáveis",
               .index = 140,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
