/*
 * Turns the usage counts of a period into variable services to be billed by one office.
 * ValidarDado checks the parameters and creates the result object that Executar then fills, so it
 * has to run first. Executar takes the counts from a calculation created by name, finds client and
 * price in tables held in memory, and replaces its own earlier unbilled rows within one
 * transaction. Once that is closed the user may ask for a report, which receives a sorted copy of
 * the result through a short text reference, because parameters carry text.
 */
#include "ZuliDPBuscarDadosFat.h"
#include "ZuliPkMenus.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/process_grid.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace platform;

namespace zuli::apontamento {

namespace {

// Holds weak pointers, so a reference does not keep a result alive; its owner does. The map is
// created on first use and not destroyed, which keeps it usable whatever the order of destruction
// at exit.
std::map<QString, std::weak_ptr<const Resultado>>& Referencias() {
  static auto* m = new std::map<QString, std::weak_ptr<const Resultado>>;
  return *m;
}

}  // namespace

// Gives a result a name that fits in a text parameter. Asking again for the same living result
// returns the same name.
QString Referencia(const std::shared_ptr<const Resultado>& resultado) {
  // The counter does not go back when entries are dropped, so an old reference cannot come to mean
  // a newer result.
  static quint64 proxima = 0;
  auto& refs = Referencias();
  // Dropping dead entries here keeps the map from growing with each report.
  std::erase_if(refs, [](const auto& p) { return p.second.expired(); });
  for (const auto& [ref, r] : refs)
    if (r.lock() == resultado) return ref;
  const QString ref = QStringLiteral("ServVarGerado#%1").arg(++proxima);
  refs[ref] = resultado;
  return ref;
}

// Returns null both for an unknown reference and for a result that has since been released, so the
// caller has to check.
std::shared_ptr<const Resultado> DaReferencia(const QString& referencia) {
  const auto it = Referencias().find(referencia.trimmed());
  return it == Referencias().end() ? nullptr : it->second.lock();
}

// Identifies the rows a run wrote by their period: 01/12/2026 to 31/12/2026 gives
// "0112202631122026".
QString ChaveOrigem(const QDate& inicio, const QDate& fim) {
  return inicio.toString(QStringLiteral("ddMMyyyy")) + fim.toString(QStringLiteral("ddMMyyyy"));
}

}  // namespace zuli::apontamento

using namespace zuli::apontamento;

namespace {

const QString Titulo = QStringLiteral("Buscar Dados para Faturamento");

// Text that is not a number gives 0.
int Inteiro(const QString& texto) { return texto.trimmed().toInt(); }

// Keeps the three sources of a count apart; the billing below uses their sum.
struct Contagem {
  qint64 digitadas = 0, importadas = 0, automaticas = 0;
  qint64 soma() const { return digitadas + importadas + automaticas; }
};

using Grupo = std::tuple<int, int, int>;  // company, establishment, service

// The calculation of the organisational control, by name, with its parameters.
std::map<Grupo, Contagem> ContarApontamentos(const QString& classe,
                                             const QList<std::pair<const char*, QString>>& valores) {
  std::map<Grupo, Contagem> grupos;
  auto calculo = CriarDMNovoAs<TnDMPowerParamGrid>(classe);
  // The parameters must be set before Executar, which reads them to build its counts.
  for (const auto& [alias, valor] : valores) calculo->Param(QString::fromLatin1(alias)).SetAsString(valor);
  calculo->Executar();
  Dataset& ds = calculo->nClientDataSet;
  // Without this check a calculation that returned no data would pass for a period without usage.
  if (!ds.active()) throw Error(QStringLiteral("O cálculo de apontamentos não devolveu as contagens."));
  for (ds.first(); !ds.eof(); ds.next()) {
    // A null reads as 0, in the key columns too: a row without a service ends up under service 0,
    // which Executar skips.
    const auto n = [&](const char* campo) {
      const Field& f = ds.field(QString::fromLatin1(campo));
      return f.isNull() ? qint64(0) : f.asInteger();
    };
    // A group starts at zero on first sight, and further rows with the same key add to it.
    Contagem& c = grupos[{static_cast<int>(n("CodigoEmpresa")), static_cast<int>(n("CodigoEstab")),
                          static_cast<int>(n("CodigoServicoEscrit"))}];
    c.digitadas += n("QtdadeDigit");
    c.importadas += n("QtdadeImport");
    c.automaticas += n("QtdadeAutom");
  }
  return grupos;
}

struct Cliente {
  int codigo;
  QString razao;
};
struct Servico {
  Decimal valor;
  QString descricao;
};
// What the rows are priced and filtered with.
struct Tabelas {
  // Client by company and establishment, the first place looked at.
  std::map<std::pair<int, int>, Cliente> porEstab;
  // Client by company alone, used when the establishment has no client of its own.
  std::map<int, Cliente> porEmpresa;
  // Price agreed with a client for a service; it goes before the service's general price.
  std::map<std::pair<int, int>, Decimal> diferenciados;
  std::map<int, Servico> servicos;
  // Client and service pairs for which no row is generated.
  std::set<std::pair<int, int>> bloqueados;
  // Quantity taken off the count of a client and service before it is priced.
  std::map<std::pair<int, int>, qint64> desconsiderar;
};

// Reads the tables whole, so that the loop over the groups finds clients, prices and filters
// without a query for each.
Tabelas LerTabelas(TnDMConexao& con) {
  Tabelas t;
  const auto inteiro = [](const Field& f) { return static_cast<int>(f.asInteger()); };
  auto ds = con.ExecuteQueryView(
      QStringLiteral("select CODIGOCLIENTE, CODIGOEMPRESA, CODIGOESTAB, RAZAOSOCIALCLIENTE from CLIENTE"
                     " where CODIGOEMPRESA is not null order by CODIGOEMPRESA, CODIGOESTAB, CODIGOCLIENTE"));
  for (ds->first(); !ds->eof(); ds->next()) {
    const Cliente c{inteiro(ds->field(0)), ds->field(3).asString()};
    const int empresa = inteiro(ds->field(1));
    // The first of each key wins: the lowest establishment for the company alone.
    t.porEmpresa.try_emplace(empresa, c);
    // A client without an establishment can be found by company only.
    if (!ds->field(2).isNull()) t.porEstab.try_emplace({empresa, inteiro(ds->field(2))}, c);
  }
  ds = con.ExecuteQueryView(
      QStringLiteral("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN from SERVICODIFERENCIADO"));
  for (ds->first(); !ds->eof(); ds->next())
    t.diferenciados[{inteiro(ds->field(0)), inteiro(ds->field(1))}] = ds->field(2).asDecimal();
  ds = con.ExecuteQueryView(
      QStringLiteral("select CODIGOSERVICOESCRIT, VALORSERVICOESCRIT, DESCRSERVICOESCRIT from SERVICOESCRIT"));
  for (ds->first(); !ds->eof(); ds->next())
    t.servicos[inteiro(ds->field(0))] = {ds->field(1).asDecimal(), ds->field(2).asString()};
  ds = con.ExecuteQueryView(QStringLiteral("select CODIGOCLIENTE, CODIGOSERVICOESCRIT from CLIENTESERVICOESCRIT"));
  for (ds->first(); !ds->eof(); ds->next()) t.bloqueados.insert({inteiro(ds->field(0)), inteiro(ds->field(1))});
  ds = con.ExecuteQueryView(
      QStringLiteral("select CODIGOCLIENTE, CODIGOSERVICOESCRIT, QUANTIDADEDESCONSIDERAR from CLISERVDESCONS"));
  for (ds->first(); !ds->eof(); ds->next())
    t.desconsiderar[{inteiro(ds->field(0)), inteiro(ds->field(1))}] = ds->field(2).asDecimal().toInt64();
  return t;
}

}  // namespace

void TZuliDPBuscarDadosFat::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgExibir(true);
}

// Both selections are optional, while the generation date and the counting configuration must be
// filled in.
void TZuliDPBuscarDadosFat::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  using K = TnTipoParam;
  params.AddParam({.alias = "pDataGeracao",
                   .caption = "Data Geração",
                   .kind = K::ntpData,
                   .position = 0,
                   .dictionary = "DICDATA",
                   .required = true,
                   .hint = "Data Geração"});
  AddParamsPeriodo(params, 1, 2, {.dicaInicial = "Data Inicial", .dicaFinal = "Data Final"});
  AddParamEscritorio(params, 3, {.proporAtual = true});
  params.AddParam({.alias = "pCodigoCfgApont",
                   .caption = "Configuração de Apontamento",
                   .kind = K::ntpInteiro,
                   .position = 4,
                   .required = true,
                   .rangeMin = 1,
                   .rangeMax = 32767});
  params.AddParam({.alias = "pCodigoEmpresa", .caption = "Empresas", .kind = K::ntpMultiSelecao, .position = 5});
  params.AddParam({.alias = "pCodigoEstab", .caption = "Estabelecimentos", .kind = K::ntpMultiSelecao, .position = 6});
}

// Runs the checks of the base first, then its own, and prepares the result object only when they
// have all passed. Each refusal names the parameter at fault.
void TZuliDPBuscarDadosFat::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  const QDate inicio = Param("pDataInicial").GetAsDate();
  const QDate fim = Param("pDataFinal").GetAsDate();
  // An inverted period counts nothing and would read as a month without usage.
  if (inicio.isValid() && fim.isValid() && fim < inicio)
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("A data final não pode anteceder a inicial, verifique!"));
  // A text that is no number becomes 0 here and is then looked up like any other code.
  const int escrit = Inteiro(Param("pCodigoEscrit").GetAsString());
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = ?"), {escrit}))
    throw EnParam(QStringLiteral("pCodigoEscrit"), QStringLiteral("Escritório %1 não cadastrado.").arg(escrit));
  // Raises "Seleção inválida: ..." before anything runs.
  for (const char* alias : {"pCodigoEmpresa", "pCodigoEstab"}) {
    // Parsed just to see whether it is well formed; the text itself is what goes to the
    // calculation later. The error is raised again as EnParam so that it carries the parameter's
    // name.
    try {
      LerSelecaoMultipla(Param(QString::fromLatin1(alias)).GetAsString().trimmed());
    } catch (const Error& e) {
      throw EnParam(QString::fromLatin1(alias), e.mensagem());
    }
  }
  // Executar reads the office and the three dates from this object, so what was checked is what
  // runs.
  auto r = std::make_shared<Resultado>();
  r->escrit = escrit;
  r->geracao = Param("pDataGeracao").GetAsDate();
  r->inicio = inicio;
  r->fim = fim;
  FResultado = std::move(r);
}

void TZuliDPBuscarDadosFat::Executar() {
  TnDMPowerParam::Executar();
  Resultado& r = *FResultado;
  // Emptied so that running again on the same validated object does not add the rows twice.
  r.gerados.clear();
  r.naoGerados.clear();
  TnDMConexao& con = nDMConexao();
  TnFraProgresso& progresso = GetProgresso();

  const QString classe = QString::fromLatin1(ClasseCalculo);
  // The calculation belongs to another module and is known by name alone. Its absence must be an
  // error: an empty list would look like a month with nothing to bill.
  if (!FindClassInfo(classe))
    throw Error(QStringLiteral("O cálculo de apontamentos do controle organizacional (%1) não está disponível nesta "
                               "instalação: nenhum serviço variável foi gerado.")
                    .arg(classe));

  // 1-3: the counts of the period, summed per company, establishment and service.
  progresso.MostrarTexto(QStringLiteral("Calculando apontamentos..."));
  const std::map<Grupo, Contagem> grupos =
      ContarApontamentos(classe, {{"pDataIni", r.inicio.toString(QStringLiteral("dd/MM/yyyy"))},
                                  {"pDataFim", r.fim.toString(QStringLiteral("dd/MM/yyyy"))},
                                  {"pQuebra", QStringLiteral("1")},
                                  {"pCodigoCfgApont", Param("pCodigoCfgApont").GetAsString().trimmed()},
                                  {"pInclusionEmpresa", Param("pCodigoEmpresa").GetAsString().trimmed()},
                                  {"pInclusionEstab", Param("pCodigoEstab").GetAsString().trimmed()},
                                  {"pCarregarServicoEscrit", QStringLiteral("1")}});
  // 4: what the rows are priced and filtered with, read once.
  const Tabelas t = LerTabelas(con);
  // The names bind by position, so they must follow the order of the fields in Tabelas. Several
  // fields share a type, and swapping those would still compile.
  const auto& [porEstab, porEmpresa, diferenciados, servicos, bloqueados, desconsiderar] = t;

  // 5-6: one row per client and service.
  const QString chave = ChaveOrigem(r.inicio, r.fim);
  // Removes what an earlier run for the same period and generation date wrote. Rows already on an
  // invoice have SERIENS filled and stay, and so do rows of another period.
  const QString apaga = QStringLiteral(
      "delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?"
      " and CHAVEORIGEM = ? and DATASERVVAR = ? and SERIENS is null");
  // Looks at all rows of the client, service and date, whatever their period or invoice, because
  // the new number must not meet any that remain.
  const QString maior = QStringLiteral(
      "select coalesce(max(SEQSERVVAR), 0) from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOCLIENTE = ?"
      " and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?");
  // Two groups can meet one client and service: the second takes the next number of the run.
  std::map<std::pair<int, int>, int> seqDaExecucao;
  progresso.ConfigurarProgressoTotal(static_cast<int>(grupos.size()), QStringLiteral("Gerando serviços variáveis..."));
  for (const auto& [grupo, contagem] : grupos) {
    progresso.IncProgressoTotal();
    const auto [empresa, estab, servico] = grupo;
    if (servico == 0) continue;
    const auto serv = servicos.find(servico);
    const Cliente* cliente = nullptr;
    // An exact match on the establishment wins; otherwise the company's client answers for it.
    if (auto it = porEstab.find({empresa, estab}); it != porEstab.end())
      cliente = &it->second;
    else if (auto ite = porEmpresa.find(empresa); ite != porEmpresa.end())
      cliente = &ite->second;
    // Usage without a client is not lost: it goes to the report's second list with the full count
    // and, when the service is known, its general price.
    if (!cliente) {
      NaoGerado n{.escrit = r.escrit, .empresa = empresa, .estab = estab, .servico = servico};
      n.quantidade = Decimal(static_cast<int>(contagem.soma()));
      if (serv != servicos.end()) {
        n.unitario = serv->second.valor;
        n.total = n.quantidade * serv->second.valor;
        n.descricao = serv->second.descricao;
      }
      r.naoGerados.push_back(std::move(n));
      continue;
    }
    const std::pair<int, int> par{cliente->codigo, servico};
    if (bloqueados.count(par) != 0) continue;
    const auto ignora = desconsiderar.find(par);
    // With 120 counted and 20 to disregard, 100 are billed; with 150 to disregard nothing is left
    // and the pair is skipped.
    const qint64 liquida = contagem.soma() - (ignora == desconsiderar.end() ? 0 : ignora->second);
    if (liquida <= 0) continue;

    std::optional<Decimal> unitario;
    // The client's own price comes first and is rounded to the cent; the general price is used as
    // it stands in the table.
    if (auto d = diferenciados.find(par); d != diferenciados.end())
      unitario = Nutil::RoundValor(d->second, 2);
    else if (serv != servicos.end())
      unitario = serv->second.valor;
    // A count of a service the office does not have cannot be priced: listed, not written.
    if (!unitario) {
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Serviço %1 não cadastrado: apontamentos do cliente %2 não gerados.")
              .arg(servico)
              .arg(cliente->codigo));
      NaoGerado n{.escrit = r.escrit, .empresa = empresa, .estab = estab, .servico = servico};
      // The full count is listed here, before any quantity is disregarded.
      n.quantidade = Decimal(static_cast<int>(contagem.soma()));
      r.naoGerados.push_back(std::move(n));
      continue;
    }

    // Deletes now but leaves the inserts until after the loop: when two groups meet the same
    // client and service, the second delete would otherwise remove the row just written for the
    // first.
    con.ExecuteDirect(apaga, {r.escrit, cliente->codigo, servico, chave, r.geracao});
    auto m = con.ExecuteQueryView(maior, {r.escrit, cliente->codigo, servico, r.geracao});
    int& seq = seqDaExecucao[par];
    // The new rows are not in the table yet, so the numbers given in this run count as well. With
    // 3 as the highest stored, the first group gets max(0, 3) + 1 = 4 and the second max(4, 3) + 1
    // = 5.
    seq = std::max(seq, static_cast<int>(m->field(0).asInteger())) + 1;

    ServicoGerado g{.escrit = r.escrit, .cliente = cliente->codigo, .servico = servico, .seq = seq, .data = r.geracao};
    g.quantidade = Decimal(static_cast<int>(liquida));
    g.unitario = unitario;
    g.total = Nutil::RoundValor(g.quantidade * *unitario, 2);
    g.razaoSocial = cliente->razao;
    // A service can have a client's price and still be absent from the service table; its row then
    // has no description.
    if (serv != servicos.end()) g.descricao = serv->second.descricao;
    r.gerados.push_back(std::move(g));
  }

  // 7: written together, in the run's transaction with the deletes above.
  const QString insere = QStringLiteral(
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
      " QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, SITANTECIPACAO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO,"
      " CHAVEORIGEM) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?)");
  // Read once, so the rows of a run share the same time of entry.
  const QDateTime agora = Clock::current().now();
  // The insert leaves SERIENS out, and CHAVEORIGEM gets the same key the delete looks for; that is
  // how a repeated run finds and replaces these rows.
  for (const ServicoGerado& g : r.gerados)
    con.ExecuteDirect(insere, {g.escrit, g.cliente, g.servico, g.data, g.seq, g.quantidade.toVariant(),
                               g.unitario->toVariant(), g.total->toVariant(), con.codigoUsuario(), agora, chave});
  AtualizarDM(QStringLiteral("TZuliDMServicoVariavel"), {}, 0);
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Serviços variáveis gerados: %1. Apontamentos sem cliente: %2.")
                                           .arg(r.gerados.size())
                                           .arg(r.naoGerados.size()));
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Processo concluído."));
  // Releases the copy made for an earlier report, which no longer matches what was just written.
  FRelatorio.reset();
}

// Asks once the transaction is closed, so a user who leaves the question open does not hold it.
// Answers 0 and 1 choose the order of the report, anything else goes without it.
void TZuliDPBuscarDadosFat::DepoisExecutareFecharTransacao() {
  TnDMPowerParam::DepoisExecutareFecharTransacao();
  const int escolha =
      Ndialogs::nMessageDlg(QStringLiteral("Deseja visualizar o relatório de conferência?"), DlgKind::Confirmation,
                            {QStringLiteral("Sim (Ordem: Código Cliente)"), QStringLiteral("Sim (Ordem: Nome Cliente)"),
                             QStringLiteral("Não")});
  if (escolha == 0 || escolha == 1) MostrarRelatorio(escolha == 1);
}

void TZuliDPBuscarDadosFat::MostrarRelatorio(bool porNome) {
  // Sorts a copy, so FResultado keeps its order and a later run, which clears its lists, does not
  // touch the data the report reads.
  auto copia = std::make_shared<Resultado>(*FResultado);
  std::stable_sort(copia->gerados.begin(), copia->gerados.end(),
                   [porNome](const ServicoGerado& a, const ServicoGerado& b) {
                     // Names decide when they differ; equal names, or the order by code, fall back
                     // to client, service and sequence, which keeps the rows of a client together.
                     if (porNome && a.razaoSocial != b.razaoSocial)
                       return QString::localeAwareCompare(a.razaoSocial, b.razaoSocial) < 0;
                     return std::tie(a.cliente, a.servico, a.seq) < std::tie(b.cliente, b.servico, b.seq);
                   });
  // The registry holds the copy weakly, so this member is what keeps the reference valid after the
  // method returns.
  FRelatorio = copia;
  auto relatorio = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("ZuliRRServVarGerado"));
  const QString ref = Referencia(FRelatorio);
  // Both references are the same because one result holds the generated rows and those without a
  // client.
  const QList<std::pair<const char*, QString>> valores = {
      {"pDataGeracao", copia->geracao.toString(QStringLiteral("dd/MM/yyyy"))},
      {"pDataInicial", copia->inicio.toString(QStringLiteral("dd/MM/yyyy"))},
      {"pDataFinal", copia->fim.toString(QStringLiteral("dd/MM/yyyy"))},
      {"pCodigoEscrit", QString::number(copia->escrit)},
      {"pReferCDS", ref},
      {"pReferCDSNaoGerado", ref}};
  for (const auto& [alias, valor] : valores) relatorio->Param(QString::fromLatin1(alias)).SetAsString(valor);
  const RunResult rr = ProcessRunner().run(*relatorio);
  // The report's messages are passed on to this process, where the user is looking.
  for (const MessageNode* m : relatorio->GetMsgLista().nodes()) Msg(m->kind, m->text);
  // A failed report becomes a message and is not thrown: the services are already written, and the
  // run itself did not fail.
  if (rr.status == RunResult::Status::Falhou) Msg(TnTipoMensagem::ntMsgErro, rr.mensagem);
}

// Makes the process known by its class name when the module loads and places it in the billing
// menu.
static const ClassRegistrar registro{{
    .name = "TZuliDPBuscarDadosFat",
    .kind = "DP",
    .create = fabrica<TZuliDPBuscarDadosFat>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Buscar Dados para Faturamento",
               .index = 12,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
