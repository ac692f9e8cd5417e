/*
 * Turns the invoices, receivables and receipts of one office and period into accounting postings,
 * collected in FGrupo. Gerar reads the parameters, then the configuration and lookup tables, and
 * then runs the walks switched on, one per kind of document. Each walk puts the current document
 * into members such as FTipo, FDocumento, FCliente and FInscAtual, and AdicionarLancamento copies
 * them into the posting, so they must be set before it is called. Postings here have one side
 * only, debit or credit, and a document balances through the sum of its postings. Warnings leave
 * out a document or a part of it, while counted problems end the run with an error before the
 * group is closed.
 */
#include "ZuliOrigemContab.h"

#include <platform/clock.h>
#include <platform/dataset.h>
#include <platform/db.h>
#include <platform/error.h>

using namespace platform;
using kux::TnGerarContabilizacao;
using kux::TRateioLancamento;

namespace {

enum Imposto { IRRF, CSLL, PIS, COFINS, INSS, ISSRETIDO };
// The order is shared by three places: these names, columns 7 to 12 of the configuration query,
// which fill FTabImposto, and columns 9 to 14 of the invoice query. Index 1, for instance, is
// VALORCSLL, configuration column 8 and invoice column 10. A tax added or moved in one place must
// change in the others as well.
const char* const ColunasImposto[] = {"VALORIRRF",   "VALORCSLL", "VALORPIS",
                                      "VALORCOFINS", "VALORINSS", "VALORISSRETIDO"};

// Items of this type get no service posting and need no link to an accounting table. Their value
// is summed and added to what the invoice receives.
constexpr int TipoTrocoCredito = -2;

// An absent parameter and a blank one both come back as empty text, so callers need a single test.
QString Texto(const TnpqPowerParam& p, const char* alias) {
  const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(alias));
  return i ? i->GetAsString().trimmed() : QString();
}

// An absent or empty parameter gives an invalid QDate, which Gerar rejects through isValid.
QDate Data(const TnpqPowerParam& p, const char* alias) {
  const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(alias));
  if (!i || i->isEmpty()) return {};
  return i->GetAsDate();
}

// Text that is not wholly a number, the empty text included, gives the fallback: "12a" yields
// seNao, not 12.
qint64 Inteiro(const TnpqPowerParam& p, const char* alias, qint64 seNao) {
  bool ok = false;
  const qint64 v = Texto(p, alias).toLongLong(&ok);
  return ok ? v : seNao;
}

// A token is looked for as written in upper case; found, each occurrence
// goes, whatever its case.
void Substituir(QString& texto, const QString& token, const QString& valor) {
  if (texto.contains(token, Qt::CaseSensitive)) texto.replace(token, valor, Qt::CaseInsensitive);
}

// The bar keeps pairs apart that would otherwise run together: client 1 with service 23 is "1|23",
// client 12 with service 3 is "12|3".
QString ChaveRateio(qint64 cliente, int servico) { return QStringLiteral("%1|%2").arg(cliente).arg(servico); }

}  // namespace

TZuliOrigemContab::TZuliOrigemContab(TnpqPowerParam& params, MessageList* mensagens, Dataset* errosRateio)
    : FParams(params), FMensagens(mensagens), FErrosRateio(errosRateio) {
  // With no office given the code is -1. Gerar reads the parameter again at the start of each run.
  FEscritorio = static_cast<int>(Inteiro(FParams, "pCodigoEscrit", -1));
}

// A warning does not raise FProblemas, so it never stops the run by itself. Without a message list
// it is dropped.
void TZuliOrigemContab::Aviso(const QString& texto) {
  if (FMensagens) FMensagens->add(TnTipoMensagem::ntMsgAviso, texto);
}

// Builds two views of the same list. FNotas holds the exact invoices, FSeriesNotas the lowest and
// highest number of each series for the SQL filter. "A|5;A|9;B|2" gives the ranges A 5 to 9 and B
// 2 to 2; the query may then also bring A 7, which GerarFaturamento drops by looking in FNotas.
void TZuliOrigemContab::LerNotas() {
  FNotas.clear();
  FSeriesNotas.clear();
  const QStringList notas = Texto(FParams, "pNotasNS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& n : notas) {
    // The last bar separates the number, so a series may contain a bar of its own.
    const int barra = n.lastIndexOf(QLatin1Char('|'));
    bool ok = false;
    const int numero = barra < 0 ? 0 : n.mid(barra + 1).toInt(&ok);
    // An entry without a bar leaves ok false and lands here as well. One malformed entry ends the
    // run before any table is read.
    if (!ok) throw Error(QStringLiteral("Nota fiscal inválida na lista da integração contábil: %1.").arg(n));
    const QString serie = n.left(barra).trimmed();
    // The key is rebuilt from the trimmed series and the parsed number, so " A|007" is kept as
    // "A|7", the form GerarFaturamento compares with.
    FNotas.insert(serie + QLatin1Char('|') + QString::number(numero));
    auto it = FSeriesNotas.find(serie);
    if (it == FSeriesNotas.end())
      FSeriesNotas.insert(serie, {numero, numero});
    else
      *it = {std::min(it->first, numero), std::max(it->second, numero)};
  }
}

// Adds three binds per series in the order of its placeholders. Call it only when the binds for
// all earlier placeholders of the statement are already in the list, and only with FSeriesNotas
// filled: an empty one would give " and ()", which is not valid SQL.
QString TZuliOrigemContab::FaixasDaLista(QVariantList& binds) const {
  QStringList faixas;
  for (auto it = FSeriesNotas.cbegin(); it != FSeriesNotas.cend(); ++it) {
    faixas << QStringLiteral("(SN.SERIENS = ? and SN.NUMERONS between ? and ?)");
    binds << it.key() << it->first << it->second;
  }
  return QStringLiteral(" and (%1)").arg(faixas.join(QStringLiteral(" or ")));
}

// The order of the steps matters. LerNotas comes first because CarregarTabelas narrows its reads
// by FSeriesNotas; the configuration comes before the tables because the clients' accounts are
// read for FEmpresa; and the walks rely on all of these. State from an earlier run of the same
// object is reset on the way.
void TZuliOrigemContab::Gerar() {
  FGrupo.Limpar();
  if (FEscoar)
    FGrupo.Escoar(FEscoar, FLoteEscoar);
  else if (FSoDocumentos)
    FGrupo.AgruparAoAdicionar();
  LerNotas();
  if (FErrosRateio) FErrosRateio->emptyDataSet();
  FProblemas = 0;
  FInscAtual.clear();
  FEscritorio = static_cast<int>(Inteiro(FParams, "pCodigoEscrit", -1));
  FInicio = Data(FParams, "pDataInicial");
  FFim = Data(FParams, "pDataFinal");
  if (!FInicio.isValid() || !FFim.isValid()) throw Error(QStringLiteral("Informe as datas inicial e final."));
  if (FInicio > FFim) throw Error(QStringLiteral("A data inicial é posterior à data final."));
  FNumeroDcto = Texto(FParams, "pNumeroDcto");
  FCodigoCabecalho = Inteiro(FParams, "pCodigoCabecalho", 0);

  CarregarConfiguracao();
  CarregarTabelas();
  // The value "2" passes the check in CarregarConfiguracao but starts no walk, so such a run
  // reaches the closing calls without having added a posting.
  if (FContabiliza == QLatin1String("1")) {
    // A run's invoices are walked once, in number order, each by its own form of payment.
    if (FFaturamento && !FSeriesNotas.isEmpty()) {
      // Form 0 selects cash and term invoices in one query, and each row then tells its own form.
      GerarFaturamento(0);
    } else if (FFaturamento) {
      // Without a list the period is walked twice, cash invoices first and term ones after.
      GerarFaturamento(1);
      GerarFaturamento(2);
    }
    if (FReceber) GerarContasReceber();
    if (FRecebimentos) GerarRecebimentos();
  }
  // Tested after the walks, not at the first problem, so that one run reports every client that
  // needs correcting. The throw comes before both closing calls, so neither Concluir nor
  // GerarPartidasDobradas runs.
  if (FProblemas > 0)
    throw Error(QStringLiteral("Foram encontrados (%1) registros com problemas. Operação abortada!").arg(FProblemas));
  if (FEscoar) {
    FGrupo.Concluir(FMensagens);
    return;
  }
  // A run's invoices are paired and written: their postings are held once.
  FGrupo.GerarPartidasDobradas(FMensagens, FSeriesNotas.isEmpty());
}

// Checks the office's settings before anything is posted: a configuration row must exist, the
// accounting switch must be "1" or "2", and both company and establishment must be filled. Columns
// are read by position, so the select list and the indexes below have to change together.
void TZuliOrigemContab::CarregarConfiguracao() {
  auto cfg = nDMConexao().ExecuteQueryView(
      QStringLiteral("select esc.CODIGOEMPRESA, esc.CODIGOESTAB, cfg.CONTABILIZA, cfg.CODIGOHISTCTBCLIENTE,"
                     " cfg.COMPLHISTCTBCLIENTE, cfg.CODIGOHISTCTBCLIENTERECEB, cfg.COMPLHISTCTBCLIENTERECEB,"
                     " cfg.CODIGOTABCTBFINIRRF, cfg.CODIGOTABCTBFINCSLL, cfg.CODIGOTABCTBFINPIS,"
                     " cfg.CODIGOTABCTBFINCOFINS, cfg.CODIGOTABCTBFININSS, cfg.CODIGOTABCTBFINISSRETIDO"
                     " from ESCRITORIO esc join CFGESCRITORIO cfg on esc.CODIGOESCRIT = cfg.CODIGOESCRIT"
                     " where esc.CODIGOESCRIT = ?"),
      {FEscritorio});
  if (cfg->isEmpty()) throw Error(QStringLiteral("Favor realizar as configurações deste escritório."));
  cfg->first();
  FContabiliza = cfg->field(2).asString().trimmed();
  if (FContabiliza != QLatin1String("1") && FContabiliza != QLatin1String("2"))
    throw Error(QStringLiteral("Verifique o campo contabilizar nas configurações deste escritório."));
  if (cfg->field(0).isNull() || cfg->field(1).isNull())
    throw Error(QStringLiteral(
        "Não foi possível gerar a contabilização pois não existe empresa configurada neste escritório."));
  FEmpresa = static_cast<int>(cfg->field(0).asInteger());
  FEstab = static_cast<int>(cfg->field(1).asInteger());
  FHistCliente = static_cast<int>(cfg->field(3).asInteger());
  FComplCliente = cfg->field(4).asString();
  FHistClienteReceb = static_cast<int>(cfg->field(5).asInteger());
  FComplClienteReceb = cfg->field(6).asString();
  // A tax without a table gets code 0. LancarImpostos looks that code up like any other and warns
  // when it finds no table and the invoice carries the tax.
  for (int i = 0; i < 6; ++i)
    FTabImposto[i] = cfg->field(7 + i).isNull() ? 0 : static_cast<int>(cfg->field(7 + i).asInteger());
}

// Reads the lookups into memory so that the walks need not query them per document. They are
// emptied first, so a second run sees current data. Needs FEmpresa, FEscritorio and FSeriesNotas
// already set.
void TZuliOrigemContab::CarregarTabelas() {
  TnDMConexao& con = nDMConexao();
  FTabelas.clear();
  FPlanos.clear();
  FCaixas.clear();
  FServicos.clear();
  FPessoas.clear();
  FEmpresasPlanoEspec.clear();
  FContaCusto.clear();
  FDescricoes.clear();
  FContasPessoa.clear();
  FContasNovas.Esquecer();
  QSqlQuery q =
      con.ExecuteQuery(QStringLiteral("select CODIGOTABCTBFIN, CONTACTB, CODIGOHISTCTB, COMPLHISTCTB from TABELACTBFIN"
                                      " where CODIGOESCRIT = ?"),
                       {FEscritorio});
  while (q.next())
    FTabelas.insert(q.value(0).toInt(), {q.value(1).toLongLong(), q.value(2).toInt(), q.value(3).toString()});
  q = con.ExecuteQuery(
      QStringLiteral("select CODIGOCAIXAPLANO, CODIGOTABCTBFIN from TABELACTBFINCAIXAPLANO where CODIGOESCRIT = ?"),
      {FEscritorio});
  while (q.next()) FPlanos.insert(q.value(0).toLongLong(), q.value(1).toInt());
  // The pair holds the debit table first and the credit table second; the walks here use the
  // first.
  q = con.ExecuteQuery(QStringLiteral("select CODIGOCAIXACONTA, CODIGOTABCTBFINDEB, CODIGOTABCTBFINCRED"
                                      " from TABELACTBFINCAIXACONTA where CODIGOESCRIT = ?"),
                       {FEscritorio});
  while (q.next()) FCaixas.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt()});
  // The pair holds the table for cash invoices first and the one for term invoices second, which
  // is how LancarServicos picks between them.
  q = con.ExecuteQuery(QStringLiteral("select CODIGOSERVICOESCRIT, CODIGOTABCTBFINVISTA, CODIGOTABCTBFINPRAZO"
                                      " from SERVICOESCRITCTB where CODIGOESCRIT = ?"),
                       {FEscritorio});
  while (q.next()) FServicos.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt()});
  // A run's own invoices need the persons and accounts of their clients
  // alone: a run of many slices would read the whole register for each.
  QVariantList bindsNotas{FEscritorio};
  const QString notasDaLista = FSeriesNotas.isEmpty()
                                   ? QString()
                                   : QStringLiteral(
                                         " from SERVICONOTA SN join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN ="
                                         " SN.CODIGOCLIENTE where SN.CODIGOESCRIT = ?") +
                                         FaixasDaLista(bindsNotas);
  // The value 0 marks a financial person with no linked person. ContaDoCliente keeps that apart
  // from a client absent from the map: the first counts as a problem and aborts the run, the
  // second only gives a warning.
  if (notasDaLista.isEmpty())
    q = con.ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN, coalesce(CODIGOPESSOA, 0) from PESSOAFINANCEIRO"));
  else
    q = con.ExecuteQuery(
        QStringLiteral("select distinct PC.CODIGOPESSOAFIN, coalesce(PC.CODIGOPESSOA, 0)") + notasDaLista, bindsNotas);
  while (q.next()) FPessoas.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
  q = con.ExecuteQuery(QStringLiteral("select CODIGOEMPRESA from CFGPLANOESPEC"));
  while (q.next()) FEmpresasPlanoEspec.insert(q.value(0).toInt());
  // The clients' accounts already made, read at once; a person with more than one is asked for on its own.
  if (notasDaLista.isEmpty()) {
    q = con.ExecuteQuery(QStringLiteral("select CODIGOPESSOA, min(CONTACTB) from PLANOESPEC where CODIGOEMPRESA = ?"
                                        " and TIPOPESSOA = 'C' and CODIGOPESSOA is not null group by CODIGOPESSOA"
                                        " having count(*) = 1"),
                         {FEmpresa});
  } else {
    // The binds follow the text of the statement: the company stands in the join, the office in
    // the where clause, and the ranges come last.
    QVariantList binds{FEmpresa, FEscritorio};
    // The join repeats an account once per invoice of the client, so distinct accounts are counted
    // here. With count(*), a client with one account and two invoices would count 2 and be left
    // out.
    const QString sql = QStringLiteral(
                            "select PC.CODIGOPESSOA, min(E.CONTACTB) from SERVICONOTA SN join PESSOAFINANCEIRO PC on"
                            " PC.CODIGOPESSOAFIN = SN.CODIGOCLIENTE join PLANOESPEC E on E.CODIGOEMPRESA = ? and"
                            " E.CODIGOPESSOA = PC.CODIGOPESSOA and E.TIPOPESSOA = 'C' where SN.CODIGOESCRIT = ?") +
                        FaixasDaLista(binds) +
                        QStringLiteral(" group by PC.CODIGOPESSOA having count(distinct E.CONTACTB) = 1");
    q = con.ExecuteQuery(sql, binds);
  }
  while (q.next()) FContasPessoa.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
  // Only the receivables walk splits by plan account, through RateioConta; invoices use the splits
  // of the service contracts instead.
  if (FReceber) {
    q =
        con.ExecuteQuery(QStringLiteral("select CODIGOCONTA, CODIGOCENTROCUSTO, PERCENTUALCC from KUXCONTACUSTO order "
                                        "by CODIGOCONTA, CODIGOCENTROCUSTO"));
    while (q.next())
      FContaCusto[q.value(0).toLongLong()].push_back({q.value(1).toLongLong(), Decimal::fromVariant(q.value(2))});
  }
}

// The pointer leads into FTabelas and holds until CarregarTabelas fills the map again. An unknown
// code gives nullptr, which callers must test.
const TZuliOrigemContab::TabelaCtb* TZuliOrigemContab::Tabela(int codigo) const {
  auto it = FTabelas.constFind(codigo);
  return it == FTabelas.constEnd() ? nullptr : &*it;
}

// Gives nullptr for three cases alike: no plan account, a plan account without a link, and a link
// to a table that does not exist. GerarContasReceber does its own lookup because it words the last
// case differently.
const TZuliOrigemContab::TabelaCtb* TZuliOrigemContab::TabelaDoPlano(const QVariant& plano) const {
  if (plano.isNull()) return nullptr;
  auto it = FPlanos.constFind(plano.toLongLong());
  return it == FPlanos.constEnd() ? nullptr : Tabela(*it);
}

// Client 0 is passed over without a message and without being counted.
void TZuliOrigemContab::AdicionarErroPessoa(qint64 cliente, const QString& documento) {
  if (cliente == 0) return;
  if (FMensagens) {
    MessageNode* erro = FMensagens->add(
        TnTipoMensagem::ntMsgErro,
        QStringLiteral("Não existe Fornecedor/Cliente cadastrado para o Cliente de Código %1").arg(cliente));
    // The count that ends the run names no one: each problem says whose and which document.
    QString nome = Descricao(QStringLiteral("CLIENTE"), QStringLiteral("RAZAOSOCIALCLIENTE"),
                             QStringLiteral("CODIGOCLIENTE"), cliente);
    // Descricao answers with this marker when the client has no name on record, and it must not
    // reach the message text.
    if (nome == QLatin1String("\x01")) nome.clear();
    FMensagens->add(ntMsgLinha,
                    nome.isEmpty() ? QStringLiteral("Cliente %1, %2").arg(cliente).arg(documento)
                                   : QStringLiteral("Cliente %1 - %2, %3").arg(cliente).arg(nome, documento),
                    erro);
  }
  // Counted even without a message list, so the run still aborts when nobody collects the
  // messages.
  ++FProblemas;
}

// Returns the client's account in the company's plan, or 0 when the document cannot be posted to
// one. The reason has by then been reported as a warning or a problem, so callers just skip the
// posting. The account is found through the linked person, not through the client's own code.
qint64 TZuliOrigemContab::ContaDoCliente(qint64 cliente, const QString& documento) {
  auto pessoa = FPessoas.constFind(cliente);
  if (!FEmpresasPlanoEspec.contains(FEmpresa) || pessoa == FPessoas.constEnd()) {
    // Left unposted, the document would not balance: say why.
    Aviso(QStringLiteral("Registro de %1 foi ignorado. O cliente %2 não possui conta contábil no plano específico "
                         "da empresa %3.")
              .arg(documento)
              .arg(cliente)
              .arg(FEmpresa));
    return 0;
  }
  if (*pessoa == 0) {
    AdicionarErroPessoa(cliente, documento);
    return 0;
  }
  auto conta = FContasPessoa.constFind(*pessoa);
  // A person not read in advance, having no account yet or more than one, is asked for once and
  // then remembered, so later documents of the same person find it in the map.
  if (conta == FContasPessoa.constEnd())
    conta = FContasPessoa.insert(*pessoa, FContasNovas.Conta(FEmpresa, static_cast<int>(*pessoa), QLatin1Char('C')));
  return *conta;
}

// The key is the plan account that GerarContasReceber passes in, not the accounting account of the
// posting. An account without splits gives an empty list, and the service is 0 because none is
// involved.
std::vector<TRateioLancamento> TZuliOrigemContab::RateioConta(qint64 conta) const {
  std::vector<TRateioLancamento> r;
  if (conta == 0) return r;
  for (const Rateio& x : FContaCusto.value(conta)) r.push_back({0, x.centro, x.pct});
  return r;
}

// Returns the contract's cost-centre split for a client and service. An absent split or one that
// does not total 100 is recorded in the error dataset but does not hold back the posting: 50 and
// 40 add up to 90, are recorded with code 1 and are still returned.
std::vector<TRateioLancamento> TZuliOrigemContab::CarregarRateioServico(qint64 cliente, int servico,
                                                                        const QString& nomeCliente,
                                                                        const QString& nomeServico) {
  std::vector<TRateioLancamento> r;
  const auto linhas = FRateioServico.value(ChaveRateio(cliente, servico));
  Decimal soma;
  for (const Rateio& x : linhas) {
    r.push_back({servico, x.centro, x.pct});
    soma += x.pct;
  }
  // Code 0 means that there is no split at all, code 1 that the percentages do not total 100. The
  // name columns get 100 characters at most.
  const auto erro = [&](int codigo) {
    if (!FErrosRateio) return;
    FErrosRateio->append();
    (*FErrosRateio)["CodigoCliente"].setValue(cliente);
    (*FErrosRateio)["NomeCliente"].setValue(nomeCliente.left(100));
    (*FErrosRateio)["CodigoServico"].setValue(servico);
    (*FErrosRateio)["NomeServico"].setValue(nomeServico.left(100));
    (*FErrosRateio)["CodigoErroRateio"].setValue(codigo);
    FErrosRateio->post();
  };
  // Percentages add up exactly: 33,33 + 33,33 + 33,34 is 100.
  if (linhas.empty())
    erro(0);
  else if (soma != Decimal(100))
    erro(1);
  return r;
}

QString TZuliOrigemContab::Descricao(const QString& tabela, const QString& coluna, const QString& chave,
                                     const QVariant& valor) {
  // The key holds the table and the value but not the column, so each table must be asked for one
  // column only. A second column of the same table would get the text of the first.
  // ContabilizarNota writes to this cache under the same kind of key, as in "CLIENTE|12".
  const QString k = tabela + QLatin1Char('|') + valor.toString();
  auto it = FDescricoes.constFind(k);
  if (it != FDescricoes.constEnd()) return *it;
  const QVariant v = nDMSQLDataSet().PegarValorCampo(tabela, coluna, chave + QStringLiteral(" = ?"), {valor});
  const QString texto = v.isNull() ? QString() : v.toString();
  // A null read is remembered as a marker, so that "not found" is kept apart.
  FDescricoes.insert(k, v.isNull() ? QStringLiteral("\x01") : texto);
  // The first read and the cached ones answer alike, so callers compare with the marker before
  // they use the text.
  return v.isNull() ? QStringLiteral("\x01") : texto;
}

// Fills the tokens of a history template with the data of the document. A token is tested for
// before its description is looked up, so a template without it costs no query. A token whose
// value is not found stays in the text until the bracket step at the end.
QString TZuliOrigemContab::MontarHistorico(const DadosHistorico& d) {
  const auto achado = [](const QString& s) { return s != QLatin1String("\x01"); };
  QString prefixo = Descricao(QStringLiteral("HISTORICOCTB"), QStringLiteral("DESCRHISTCTB"),
                              QStringLiteral("CODIGOHISTCTB"), d.codigoHist);
  if (!achado(prefixo)) prefixo.clear();
  // Of the standard history only the part before its first bracket is used: "RECEBIMENTO [X]"
  // gives "RECEBIMENTO ", closing space included.
  const int colchete = prefixo.indexOf(QLatin1Char('['));
  if (colchete >= 0) prefixo = prefixo.left(colchete);

  // Only a closing full stop goes: a template that ends in a token keeps it whole.
  QString texto = d.complemento;
  if (texto.endsWith(QLatin1Char('.'))) texto.chop(1);
  Substituir(texto, QStringLiteral("[NUMNOT]"), d.documento);
  if (texto.contains(QLatin1String("[NOMSER]"))) {
    const QString s = Descricao(QStringLiteral("SERVICOESCRIT"), QStringLiteral("DESCRSERVICOESCRIT"),
                                QStringLiteral("CODIGOSERVICOESCRIT"), d.servico);
    if (achado(s)) Substituir(texto, QStringLiteral("[NOMSER]"), s);
  }
  if (texto.contains(QLatin1String("[NOMCLI]"))) {
    const QString s = Descricao(QStringLiteral("CLIENTE"), QStringLiteral("RAZAOSOCIALCLIENTE"),
                                QStringLiteral("CODIGOCLIENTE"), d.cliente);
    if (achado(s)) Substituir(texto, QStringLiteral("[NOMCLI]"), s);
  }
  if (texto.contains(QLatin1String("[NOMFOR]"))) {
    const QString s =
        Descricao(QStringLiteral("PESSOA"), QStringLiteral("NOMEPESSOA"), QStringLiteral("CODIGOPESSOA"), d.pessoa);
    if (achado(s)) Substituir(texto, QStringLiteral("[NOMFOR]"), s);
  }
  Substituir(texto, QStringLiteral("[OBSERV]"), d.observacao);
  // A date is written out only for a template that holds its token: a run builds a history per posting.
  if (texto.contains(QLatin1String("[COMPET]")))
    Substituir(texto, QStringLiteral("[COMPET]"), d.geracao.toString(QStringLiteral("MM/yyyy")));
  if (texto.contains(QLatin1String("[DTEMISSAONF]")))
    Substituir(texto, QStringLiteral("[DTEMISSAONF]"),
               d.emissao.isValid() ? d.emissao.toString(QStringLiteral("MM/yyyy")) : QString());
  // Only invoices pass a series, so receivables and receipts never make this query. The document
  // must also be a whole number, because it is matched with NUMERONS.
  if (!d.serie.trimmed().isEmpty() && texto.contains(QLatin1String("[NUMNFS]"))) {
    bool ok = false;
    const int numero = d.documento.toInt(&ok);
    const QVariant nfse =
        ok ? nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("NFSENUMERO"),
                                             QStringLiteral("CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
                                             {FEscritorio, numero, d.serie.trimmed()})
           : QVariant();
    if (!nfse.isNull() && !nfse.toString().trimmed().isEmpty())
      Substituir(texto, QStringLiteral("[NUMNFS]"), nfse.toString().trimmed());
  }
  // The standard history's own text goes in front for destination 1 only; otherwise the filled
  // template stands alone.
  if (FDestino == 1) texto = prefixo + texto;
  // Cuts out the first bracketed piece still in the text: "NF 12 [OBS] X" becomes "NF 12  X".
  // Without a closing bracket everything from the opening one onwards goes.
  const int abre = texto.indexOf(QLatin1Char('['));
  if (abre >= 0) {
    const int fecha = texto.indexOf(QLatin1Char(']'), abre);
    texto.remove(abre, fecha < 0 ? texto.size() - abre : fecha - abre + 1);
  }
  return texto;
}

// Builds one posting from the arguments and from the current document kept in the members. Callers
// here give one account and pass 0 for the other side. A zero value adds nothing, so callers need
// not test for it, but a negative one is passed on as it is.
void TZuliOrigemContab::AdicionarLancamento(const Decimal& valor, const QDate& data, const QString& historico,
                                            int codigoHist, qint64 debito, qint64 credito,
                                            std::vector<TRateioLancamento> rateios) {
  if (valor.isZero()) return;
  kux::TLancamentoContab l;
  l.escritorio = FEscritorio;
  l.empresa = FEmpresa;
  l.estab = FEstab;
  l.inscFederal = FInscAtual;
  l.data = data;
  l.codigoHist = codigoHist;
  l.historico = historico;
  l.valor = valor;
  l.contaDebito = debito;
  l.contaCredito = credito;
  l.tipo = FTipo;
  // One text per day and kind, shared by its postings.
  if (data != FDataChave || FTipo != FTipoChave || FChave.isEmpty()) {
    FDataChave = data;
    FTipoChave = FTipo;
    FChave = kux::ChaveOrigemContab(data, FTipo);
  }
  l.chaveOrigem = FChave;
  l.rateios = std::move(rateios);
  l.numeroDcto = FDocumento;
  l.codigoAcerto = FAcerto;
  l.serieNS = FSerie;
  l.numeroNS = FNumero;
  l.codigoCliente = FCliente;
  // Marks the posting made to the client's own account: 1 when it is a debit, as for an invoice,
  // and -1 when it is a credit, as for a receipt. Callers set FPessoaConta just before that
  // posting and put it back to 0 right after, or the next posting would be marked too.
  if (FPessoaConta == 1 || FPessoaConta == 2) l.ladoPessoa = credito == 0 ? 1 : -1;
  FGrupo.Adicionar(l);
}

// ---- invoices

QString TZuliOrigemContab::FiltroFaturamento(int forma, QVariantList& binds) const {
  // The same where clause and binds serve the queries for invoices, items and cost-centre splits,
  // so it may refer to no table but SN outside its subquery. It leaves out cancelled invoices and
  // those already recorded in SERVICONOTACTB.
  const QString serieFiltro = Texto(FParams, "pSerieNS");
  QString filtro =
      QStringLiteral(
          " where SN.CODIGOESCRIT = ? and SN.VISTAPRAZO %1 and SN.CANCELADANS = '0' and SN.DATAEMISSAONS between ? and "
          "?"
          " and not exists (select CT.CODIGOESCRIT from SERVICONOTACTB CT where CT.CODIGOESCRIT = SN.CODIGOESCRIT"
          " and CT.SERIENS = SN.SERIENS and CT.NUMERONS = SN.NUMERONS)")
          .arg(forma == 0 ? QStringLiteral("in (1, 2)") : QStringLiteral("= ?"));
  // The binds are added in the order of the placeholders: office, form if it has one, then the
  // dates. Form 0 writes "in (1, 2)" into the text and so takes no bind.
  binds << FEscritorio;
  if (forma != 0) binds << forma;
  binds << FInicio << FFim;
  // A series in the parameters narrows the run to a single invoice; if the number is absent or not
  // numeric, 0 is looked for.
  if (!serieFiltro.isEmpty()) {
    filtro += QStringLiteral(" and SN.SERIENS = ? and SN.NUMERONS = ?");
    binds << serieFiltro << Inteiro(FParams, "pNumeroNS", 0);
  }
  // A run's own invoices: each series' range here, the exact list below.
  if (!FSeriesNotas.isEmpty()) filtro += FaixasDaLista(binds);
  return filtro;
}

// Reads invoices, items and splits in three queries with one filter and joins them in memory,
// which saves two queries per invoice.
void TZuliOrigemContab::GerarFaturamento(int forma) {
  TnDMConexao& con = nDMConexao();
  FTipo = TnGerarContabilizacao::gcFaturamento;
  QVariantList binds;
  const QString filtro = FiltroFaturamento(forma, binds);
  // ContabilizarNota and its helpers read these columns by position, so a new column belongs at
  // the end of the list.
  auto notas = con.ExecuteQueryView(
      QStringLiteral("select SN.SERIENS, SN.NUMERONS, SN.CODIGOCLIENTE, PC.NOME, PC.INSCFEDERAL, SN.DATAEMISSAONS,"
                     " SN.CODIGOCAIXACONTA, SN.VALORLIQUIDO, SN.OBSERVNOTA, SN.VALORIRRF, SN.VALORCSLL, SN.VALORPIS,"
                     " SN.VALORCOFINS, SN.VALORINSS, SN.VALORISSRETIDO, CFG.UTILCENTROCUSTO, CFG.INICIOUTILCENTROCUSTO,"
                     " SN.VISTAPRAZO, CL.CODIGOCLIENTE, CL.RAZAOSOCIALCLIENTE"
                     " from SERVICONOTA SN left join KUXCFGFINANCEIRO CFG on CFG.CODIGOESCRIT = SN.CODIGOESCRIT"
                     " left join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN = SN.CODIGOCLIENTE"
                     " left join CLIENTE CL on CL.CODIGOCLIENTE = SN.CODIGOCLIENTE") +
          filtro + QStringLiteral(" order by SN.DATAEMISSAONS, SN.SERIENS, SN.NUMERONS"),
      binds);
  if (notas->isEmpty()) return;

  // The period's items and cost-centre splits, read once for the form.
  QHash<QString, std::vector<ItemNota>> itens;
  {
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select n.SERIENS, n.NUMERONS, se.TIPOSERVICO, se.CODIGOSERVICOESCRIT, se.DESCRSERVICOESCRIT,"
                       " n.VALORTOTALSERVNOTAITEM from SERVICONOTA SN join SERVICONOTAITEM n on"
                       " n.CODIGOESCRIT = SN.CODIGOESCRIT and n.SERIENS = SN.SERIENS and n.NUMERONS = SN.NUMERONS"
                       " join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = n.CODIGOSERVICOESCRIT") +
            filtro + QStringLiteral(" order by n.SERIENS, n.NUMERONS, se.CODIGOSERVICOESCRIT"),
        binds);
    while (q.next())
      itens[q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()].push_back(
          {q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString(), Decimal::fromVariant(q.value(5))});
  }
  FRateioServico.clear();
  {
    // Without distinct, a client with two invoices would bring its split twice: 60 and 40 would
    // total 200 and be recorded as an error.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select distinct SN.CODIGOCLIENTE, CC.CODIGOSERVICOESCRIT, CC.CODIGOCENTROCUSTO, CC.PERCENTUALCC"
                       " from SERVICONOTA SN join SERVICOCONTRATOCUSTO CC on CC.CODIGOESCRIT = SN.CODIGOESCRIT"
                       " and CC.CODIGOCLIENTE = SN.CODIGOCLIENTE") +
            filtro + QStringLiteral(" order by 1, 2, 3"),
        binds);
    while (q.next())
      FRateioServico[ChaveRateio(q.value(0).toLongLong(), q.value(1).toInt())].push_back(
          {q.value(2).toLongLong(), Decimal::fromVariant(q.value(3))});
  }

  const Field &fSerie = notas->field(0), &fNumero = notas->field(1), &fForma = notas->field(17);
  const QDate hoje = Nutil::Date();
  const std::vector<ItemNota> nenhum;
  for (notas->first(); !notas->eof(); notas->next()) {
    // The SQL filter knows only a range per series, so numbers inside the range but not on the
    // list are dropped here. The series is trimmed because LerNotas trimmed its own.
    if (!FNotas.isEmpty() && !FNotas.contains(fSerie.asString().trimmed() + QLatin1Char('|') + fNumero.asString()))
      continue;
    // This key uses the series untrimmed, as the items query stored it; trimming one side alone
    // would lose the items of a series with padding.
    const auto linhas = itens.constFind(fSerie.asString() + QLatin1Char('|') + fNumero.asString());
    // An invoice without items gets the empty list and still has its taxes and receivable posted.
    ContabilizarNota(*notas, forma == 0 ? static_cast<int>(fForma.asInteger()) : forma,
                     linhas == itens.constEnd() ? nenhum : *linhas, hoje);
  }
  FRateioServico.clear();
}

void TZuliOrigemContab::ContabilizarNota(const Dataset& notas, int forma, const std::vector<ItemNota>& itens,
                                         const QDate& hoje) {
  const Field &fCodigoCliente = notas.field(18), &fRazao = notas.field(19), &fUtil = notas.field(15),
              &fInicioUtil = notas.field(16);
  // The client's name for its histories, as the history reads it.
  if (!fCodigoCliente.isNull())
    FDescricoes.insert(QStringLiteral("CLIENTE|") + fCodigoCliente.asString(),
                       fRazao.isNull() ? QStringLiteral("\x01") : fRazao.asString());
  // From here to FPessoaConta the members take on this invoice, and the postings of the helpers
  // below carry them.
  FSerie = notas.field(0).asString().trimmed();
  FNumero = static_cast<int>(notas.field(1).asInteger());
  FCliente = notas.field(2).asInteger();
  FInscAtual = notas.field(4).asString();
  FPessoaConta = 0;
  NotaAtual n;
  n.emissao = notas.field(5).asDate();
  n.hoje = hoje;
  n.numero = QString::number(FNumero);
  n.observacao = notas.field(8).asString();
  n.documento = QStringLiteral("nota fiscal %1%2").arg(FSerie, n.numero);
  n.nomeCliente = notas.field(3).asString();
  // Checked before the first posting, so an invoice with an unlinked service is left out whole and
  // never half posted.
  if (!ServicosVinculados(itens)) return;
  // Cost centres apply when the switch is "1", a start date is set and the invoice was issued on
  // that day or later. With a start of 1 March, an invoice of 28 February is posted without them.
  const bool rateia =
      fUtil.asString().trimmed() == QLatin1String("1") && !fInicioUtil.isNull() && n.emissao >= fInicioUtil.asDate();
  // The order counts: LancarServicos returns the change, which is part of the amount received. A
  // net value of 980 with a change item of 5 gives 985 to receive.
  const Decimal troco = LancarServicos(n, itens, forma, rateia);
  LancarImpostos(n, notas);
  LancarReceber(n, notas, forma, notas.field(7).asDecimal() + troco);
}

// Goes through every item instead of stopping at the first unlinked one, so that one run names
// each service still to be linked.
bool TZuliOrigemContab::ServicosVinculados(const std::vector<ItemNota>& itens) {
  bool faltou = false;
  for (const ItemNota& i : itens)
    if (i.tipo != TipoTrocoCredito && !FServicos.contains(i.servico)) {
      Aviso(QStringLiteral("Registro de nota fiscal %1%2 foi ignorado. Não possui vinculo do serviço %3 com a "
                           "tabela contábil.")
                .arg(FSerie, QString::number(FNumero))
                .arg(i.servico));
      faltou = true;
    }
  return !faltou;
}

Decimal TZuliOrigemContab::LancarServicos(const NotaAtual& n, const std::vector<ItemNota>& itens, int forma,
                                          bool rateia) {
  Decimal troco;
  for (const auto& [tipo, servico, descr, valor] : itens) {
    if (tipo == TipoTrocoCredito) {
      troco += valor;
      continue;
    }
    // ServicosVinculados has already made sure that the service is in the map; the index operator
    // would otherwise add an empty pair.
    const auto& par = FServicos[servico];
    // Form 1 is a cash invoice and takes the first table of the pair; any other form takes the
    // second.
    const TabelaCtb* t = Tabela(forma == 1 ? par.first : par.second);
    if (!t) continue;
    const QString hist = MontarHistorico(
        {t->hist, servico, FCliente, 0, t->compl_, n.numero, QStringLiteral(" "), n.hoje, FSerie, n.emissao});
    // Only an invoice subject to cost centres asks for the split, so the others leave no entry in
    // the error dataset.
    auto rateios =
        rateia ? CarregarRateioServico(FCliente, servico, n.nomeCliente, descr) : std::vector<TRateioLancamento>{};
    // A discount item debits its table's account by its amount, whatever its sign.
    if (tipo < 1)
      AdicionarLancamento(valor.abs(), n.emissao, hist, t->hist, t->conta, 0, std::move(rateios));
    else
      AdicionarLancamento(valor, n.emissao, hist, t->hist, 0, t->conta, std::move(rateios));
  }
  return troco;
}

// Each withheld tax is a debit beside the amount received: services of 1000 credited with 15 of
// IRRF leave 985 to be debited by LancarReceber. A null or zero tax is passed over before its
// table is looked up.
void TZuliOrigemContab::LancarImpostos(const NotaAtual& n, const Dataset& notas) {
  for (int i = 0; i < 6; ++i) {
    const Field& f = notas.field(9 + i);
    if (f.isNull()) continue;
    const Decimal v = f.asDecimal();
    if (v.isZero()) continue;
    const TabelaCtb* t = Tabela(FTabImposto[i]);
    // Only this tax is left out, with a warning; the invoice's other postings go on.
    if (!t) {
      Aviso(QStringLiteral("Registro de %1: o imposto %2 não possui tabela contábil configurada.")
                .arg(n.documento, QString::fromLatin1(ColunasImposto[i]).mid(5)));
      continue;
    }
    const QString hist =
        MontarHistorico({t->hist, 0, FCliente, 0, t->compl_, n.numero, n.observacao, n.hoje, FSerie, n.emissao});
    AdicionarLancamento(v, n.emissao, hist, t->hist, t->conta, 0);
  }
}

// Cash invoices debit their cash account's table; term ones the client's own account.
void TZuliOrigemContab::LancarReceber(const NotaAtual& n, const Dataset& notas, int forma, const Decimal& receber) {
  if (forma == 1) {
    const Field& fCaixa = notas.field(6);
    // An invoice without a cash account and one whose account has no link take the same way: no
    // table, hence no posting.
    const auto caixa = fCaixa.isNull() ? FCaixas.constEnd() : FCaixas.constFind(static_cast<int>(fCaixa.asInteger()));
    const TabelaCtb* t = caixa == FCaixas.constEnd() ? nullptr : Tabela(caixa->first);
    if (!t) {
      // With nothing to receive no posting is lost, so there is nothing to warn about.
      if (!receber.isZero())
        Aviso(QStringLiteral("Registro de %1: a conta caixa %2 não possui vinculo com a tabela contábil.")
                  .arg(n.documento, fCaixa.asString()));
      return;
    }
    const QString hist =
        MontarHistorico({t->hist, 0, FCliente, 0, t->compl_, n.numero, n.observacao, n.hoje, FSerie, n.emissao});
    AdicionarLancamento(receber, n.emissao, hist, t->hist, t->conta, 0);
    return;
  }
  const qint64 conta = ContaDoCliente(FCliente, n.documento);
  if (conta == 0) return;
  const QString hist =
      MontarHistorico({FHistCliente, 0, FCliente, 0, FComplCliente, n.numero, n.observacao, n.hoje, FSerie, n.emissao});
  FPessoaConta = 1;
  AdicionarLancamento(receber, n.emissao, hist, FHistCliente, conta, 0);
  FPessoaConta = 0;
}

// ---- receivables

void TZuliOrigemContab::GerarContasReceber() {
  FTipo = TnGerarContabilizacao::gcContaReceber;
  // The invoice walk may have run before and left its last invoice in these members; without the
  // reset, receivables would carry that series and number.
  FSerie.clear();
  FNumero = 0;
  FAcerto = 0;
  // Only receivables with neither series nor number of an invoice are read: for the others the
  // client's debit comes from the invoice walk, and reading them here would post it twice. Those
  // already in CONTARECEBERCTB are left out too.
  QString sql = QStringLiteral(
      "select CR.CODIGOCLIENTE, PC.INSCFEDERAL, CR.DATAEMISSAOCR, CR.VALORCR, CR.CODIGOCAIXAPLANO, CR.NUMERODCTOCR,"
      " CR.OBSERVCR from CONTARECEBER CR left join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN = CR.CODIGOCLIENTE"
      " where CR.CODIGOESCRIT = ? and CR.DATAEMISSAOCR between ? and ? and CR.SERIENS is null and CR.NUMERONS is null"
      " and not exists (select CT.CODIGOESCRIT from CONTARECEBERCTB CT where CT.CODIGOESCRIT = CR.CODIGOESCRIT"
      " and CT.NUMERODCTOCR = CR.NUMERODCTOCR)");
  QVariantList binds{FEscritorio, FInicio, FFim};
  if (!FNumeroDcto.isEmpty()) {
    sql += QStringLiteral(" and CR.NUMERODCTOCR = ?");
    binds << FNumeroDcto;
  }
  auto cr = nDMConexao().ExecuteQueryView(sql + QStringLiteral(" order by CR.DATAEMISSAOCR, CR.NUMERODCTOCR"), binds);
  const QDate hoje = Nutil::Date();
  for (cr->first(); !cr->eof(); cr->next()) {
    FDocumento = cr->field(5).asString();
    FCliente = cr->field(0).asInteger();
    FPessoaConta = 0;
    const QVariant plano = cr->field(4).value();
    // The link and the table are looked up one after the other, so that the warning can tell an
    // unlinked plan account from a link to a table that does not exist.
    auto linha = plano.isNull() ? FPlanos.constEnd() : FPlanos.constFind(plano.toLongLong());
    if (linha == FPlanos.constEnd()) {
      Aviso(QStringLiteral("Registro de conta a receber documento %1 foi ignorado. Não possui vinculo da conta do "
                           "plano com a tabela contábil.")
                .arg(FDocumento));
      continue;
    }
    const TabelaCtb* t = Tabela(*linha);
    if (!t) {
      Aviso(QStringLiteral("Registro de conta a receber documento %1 foi ignorado. A tabela contábil %2 não existe.")
                .arg(FDocumento)
                .arg(*linha));
      continue;
    }
    const QDate data = cr->field(2).asDate();
    const Decimal valor = cr->field(3).asDecimal();
    const QString obs = cr->field(6).asString();
    const auto rateios = RateioConta(plano.toLongLong());
    // The client's account is settled before either posting. If it is not available, both sides
    // are skipped and no lone credit remains.
    const qint64 conta = ContaDoCliente(FCliente, QStringLiteral("conta a receber documento ") + FDocumento);
    if (conta == 0) continue;
    FInscAtual = cr->field(1).asString();
    FPessoaConta = 1;
    // Two postings of the same value and with the same split: a receivable of 100 debits the
    // client's account by 100, and the posting below credits the plan account's table by 100.
    AdicionarLancamento(valor, data,
                        MontarHistorico({FHistCliente, 0, FCliente, 0, FComplCliente, FDocumento, obs, hoje, {}, {}}),
                        FHistCliente, conta, 0, rateios);
    FPessoaConta = 0;
    AdicionarLancamento(valor, data,
                        MontarHistorico({t->hist, 0, FCliente, 0, t->compl_, FDocumento, obs, hoje, {}, {}}), t->hist,
                        0, t->conta, rateios);
  }
  FInscAtual.clear();
}

// ---- receipts

void TZuliOrigemContab::GerarRecebimentos() {
  // Posts each receipt as a set that balances. With 100 received, a fine of 2, interest of 1, a
  // discount of 5 and a fee of 3, the credits are 2, 1 and 105 for the client, the debits 3, 5 and
  // 100 for the cash account: 108 on each side.
  FTipo = TnGerarContabilizacao::gcRecebimento;
  FSerie.clear();
  FNumero = 0;
  // A transaction already posted never posts again.
  QString sql = QStringLiteral(
      "select RE.NUMERODCTOCR, RE.DATARCTOCR, RE.VALORRCTOCR, RE.MULTARCTOCR, RE.JURORCTOCR, RE.DESCONTORCTOCR,"
      " RE.VALORTARIFA, RE.OBSERVRCTO, RE.CODIGOCAIXAPLANOTARIFA, RE.CODIGOCAIXACONTA, RE.CODIGOCAIXAPLANOCRMULTA,"
      " RE.CODIGOCAIXAPLANOCRJURO, RE.CODIGOCAIXAPLANOCRDCTO, RC.CODIGOCLIENTE, PC.INSCFEDERAL, AC.CODIGOACERTO"
      " from CONTARECEBIDA RE join CONTARECEBER RC on RC.CODIGOESCRIT = RE.CODIGOESCRIT"
      " and RC.NUMERODCTOCR = RE.NUMERODCTOCR left join PESSOAFINANCEIRO PC on PC.CODIGOPESSOAFIN = RC.CODIGOCLIENTE"
      " join KUXACERTOCXFINCR AC on AC.CODIGOESCRIT = RE.CODIGOESCRIT and AC.NUMERODCTOCR = RE.NUMERODCTOCR"
      " and AC.SEQCR = RE.SEQCR where RE.CODIGOESCRIT = ? and RE.DATARCTOCR between ? and ?"
      " and not exists (select 1 from KUXACERTOCTB K where K.CODIGOESCRIT = AC.CODIGOESCRIT"
      " and K.CODIGOACERTO = AC.CODIGOACERTO)");
  QVariantList binds{FEscritorio, FInicio, FFim};
  // A settlement code above 0 narrows the run to that settlement; 0, also the value for an absent
  // parameter, takes the whole period.
  if (FCodigoCabecalho > 0) {
    sql += QStringLiteral(" and AC.CODIGOACERTO = ?");
    binds << FCodigoCabecalho;
  }
  auto re = nDMConexao().ExecuteQueryView(
      sql + QStringLiteral(" order by RE.DATARCTOCR, AC.CODIGOACERTO, RE.NUMERODCTOCR, RE.SEQCR"), binds);
  const QDate hoje = Nutil::Date();
  for (re->first(); !re->eof(); re->next()) {
    FAcerto = re->field(15).asInteger();
    FDocumento = re->field(0).asString();
    FCliente = re->field(13).asInteger();
    // The receipt's own registration on every one of its postings.
    FInscAtual = re->field(14).asString();
    FPessoaConta = 0;
    const QDate data = re->field(1).asDate();
    const Decimal recebido = re->field(2).asDecimal(), multa = re->field(3).asDecimal(),
                  juro = re->field(4).asDecimal(), desconto = re->field(5).asDecimal(),
                  tarifa = re->field(6).asDecimal();
    const QString obs = re->field(7).asString();
    const QVariant caixa = re->field(9).value();
    auto vinculo = caixa.isNull() ? FCaixas.constEnd() : FCaixas.constFind(caixa.toInt());
    const bool semCaixa = vinculo == FCaixas.constEnd();
    // A receipt that is only a discount moves no money, so it goes on without a linked cash
    // account. Any other receipt without one is skipped whole, before its first posting.
    const bool soDesconto = desconto > Decimal() && recebido.isZero();
    if (semCaixa && !soDesconto) {
      Aviso(QStringLiteral("Registro de recebimento código %1 foi ignorado. Não possui vinculo da conta caixa com a "
                           "tabela contábil.")
                .arg(FAcerto));
      continue;
    }
    // Posts one component of the receipt to the table of its plan account. A zero amount returns
    // before the lookup, so an unused plan account that is empty or unlinked gives no warning. If
    // the table is not found, that component alone is left out.
    const auto plano = [&](const QVariant& p, const Decimal& valor, bool debito, const QString& observacao) {
      if (valor.isZero()) return;
      const TabelaCtb* t = TabelaDoPlano(p);
      if (!t) {
        Aviso(QStringLiteral("Registro de recebimento código %1: a conta %2 do plano não possui vinculo com a tabela "
                             "contábil.")
                  .arg(FAcerto)
                  .arg(p.isNull() ? QStringLiteral("(vazia)") : p.toString()));
        return;
      }
      const QString hist = MontarHistorico({t->hist, 0, FCliente, 0, t->compl_, FDocumento, observacao, hoje, {}, {}});
      AdicionarLancamento(valor, data, hist, t->hist, debito ? t->conta : 0, debito ? 0 : t->conta);
    };
    plano(re->field(8).value(), tarifa, true, obs);
    plano(re->field(10).value(), multa, false, obs);
    plano(re->field(11).value(), juro, false, obs);
    // The discount's history gets the document number where the others get the receipt's note.
    plano(re->field(12).value(), desconto, true, FDocumento);

    const qint64 conta = ContaDoCliente(FCliente, QStringLiteral("recebimento código %1").arg(FAcerto));
    // The client is credited with the money received plus the discount, the part of the debt that
    // is settled. Fine and interest are not in it, as they have their own credits above.
    if (conta != 0) {
      FPessoaConta = 1;
      AdicionarLancamento(
          recebido + desconto, data,
          MontarHistorico({FHistClienteReceb, 0, FCliente, 0, FComplClienteReceb, FDocumento, obs, hoje, {}, {}}),
          FHistClienteReceb, 0, conta);
      FPessoaConta = 0;
    }
    // Only a receipt that is purely a discount gets this far without a cash account; its discount
    // debit and client credit already match.
    if (semCaixa) continue;
    const TabelaCtb* t = Tabela(vinculo->first);
    // What the cash account really moves: the fee is taken off, fine and interest are added. The
    // discount has no part in it because it never came in.
    const Decimal liquido = recebido + juro + multa - tarifa;
    if (!t) {
      if (!liquido.isZero())
        Aviso(QStringLiteral("Registro de recebimento código %1: a tabela contábil de débito %2 da conta caixa não "
                             "existe.")
                  .arg(FAcerto)
                  .arg(vinculo->first));
      continue;
    }
    const QString hist = MontarHistorico({t->hist, 0, FCliente, 0, t->compl_, FDocumento, obs, hoje, {}, {}});
    // When the fee is larger than the money that came in, the cash account is credited instead:
    // nothing received and a fee of 3 gives -3, posted as a credit of 3. The posted value thus
    // stays positive.
    if (liquido >= Decimal())
      AdicionarLancamento(liquido, data, hist, t->hist, t->conta, 0);
    else
      AdicionarLancamento(-liquido, data, hist, t->hist, 0, t->conta);
  }
  // The last receipt's registration and settlement must not pass to postings made after this walk.
  FInscAtual.clear();
  FAcerto = 0;
}
