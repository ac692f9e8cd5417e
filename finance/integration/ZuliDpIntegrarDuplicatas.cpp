#include "ZuliDpIntegrarDuplicatas.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/parametros_periodo.h>

#include "ZuliIntegracaoMenus.h"
#include "ZuliLancamentosFiscais.h"
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>
#include <set>

using namespace platform;

namespace {

// The number of a payable: the header's invoice number when set, else its
// document description, else the header code.
#define NUMERO_PAGAR(codigoCab)                                                                       \
  " case when (PC.NUMERONF is not null) and (PC.NUMERONF <> 0) then cast(PC.NUMERONF as varchar(25))" \
  " when (PC.DESCRTIPODOCCAB is not null) and (trim(PC.DESCRTIPODOCCAB) <> '')"                       \
  " then substring(PC.DESCRTIPODOCCAB from 1 for 25) else cast(" codigoCab " as varchar(25)) end NUMERODCTOCP "

const char* const kSqlPagar =
    "select distinct ES.CODIGOEMPRESA, ES.CODIGOESTAB, CG.FORMADUPLICATAPARCELA, PF.INSCFEDERAL, PF.CODIGOPESSOAFIN,"
    " cast(0 as integer) CODIGOPESSOA," NUMERO_PAGAR("PG.CODIGOPAGARCAB") ", PC.SERIENF, PC.NUMERONF, PC.ESPECIENF,"
    " PG.PARCELAPAG NUMEROPARCELA, PG.DATALANCAMENTOPAG DATAEMISSAOCP, PG.DATAVENCIMENTOPAG DATAVCTOCP,"
    " PG.VALORPAG VALORCP, VE.SIGLAESTADO from KUXCONTAPAGAR PG join KUXCONTAPAGARCAB PC on PC.CODIGOESCRIT ="
    " PG.CODIGOESCRIT and PC.CODIGOPAGARCAB = PG.CODIGOPAGARCAB join ESCRITORIO ES on ES.CODIGOESCRIT ="
    " PG.CODIGOESCRIT join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = PG.CODIGOPESSOAFIN left join PESSOAENDERECO"
    " PE on PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and PE.PADRAO = 1 left join VENDERECO VE on VE.CODIGOENDERECO ="
    " PE.CODIGOENDERECO join CFGEMPRESAFIS CG on CG.CODIGOEMPRESA = ES.CODIGOEMPRESA where PG.CODIGOESCRIT = ? and"
    " PG.DATALANCAMENTOPAG >= ? and PG.DATALANCAMENTOPAG <= ?";

const char* const kSqlPagamentos =
    "select distinct ES.CODIGOEMPRESA, ES.CODIGOESTAB, CG.FORMADUPLICATAPARCELA, PG.CODIGOPESSOAFIN, PF.INSCFEDERAL,"
    " cast(0 as integer) CODIGOPESSOA, PB.CODIGOPAGBAIXA SEQCP," NUMERO_PAGAR("PB.CODIGOPAGARCAB")
    ", PB.DATALANCAMENTOBAIXA DATAPGTOCP, PB.VALORBAIXA VALORPGTOCP, PB.VALORJUROBAIXA JUROPGTOCP,"
    " PB.VALORMULTABAIXA MULTAPGTOCP, PB.VALORDESCBAIXA DESCONTOPGTOCP, VE.SIGLAESTADO, PG.PARCELAPAG NUMEROPARCELA"
    " from KUXCONTAPAGARBAIXA PB join KUXCONTAPAGAR PG on PG.CODIGOESCRIT = PB.CODIGOESCRIT and PG.CODIGOPAGARCAB ="
    " PB.CODIGOPAGARCAB and PG.CODIGOPAGAR = PB.CODIGOPAGAR join KUXCONTAPAGARCAB PC on PC.CODIGOESCRIT ="
    " PB.CODIGOESCRIT and PC.CODIGOPAGARCAB = PB.CODIGOPAGARCAB left join ESCRITORIO ES on ES.CODIGOESCRIT ="
    " PB.CODIGOESCRIT join CFGEMPRESAFIS CG on CG.CODIGOEMPRESA = ES.CODIGOEMPRESA join PESSOAFINANCEIRO PF on"
    " PF.CODIGOPESSOAFIN = PG.CODIGOPESSOAFIN left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN"
    " and PE.PADRAO = 1 left join VENDERECO VE on VE.CODIGOENDERECO = PE.CODIGOENDERECO where PB.CODIGOESCRIT = ?"
    " and PB.DATALANCAMENTOBAIXA >= ? and PB.DATALANCAMENTOBAIXA <= ?";

// The office's own finance person is optional: without it there is no client side.
const char* const kSqlReceber =
    "select E.CODIGOEMPRESA, E.CODIGOESTAB, CFG.FORMADUPLICATAPARCELA, CR.CODIGOESCRIT, CR.NUMERODCTOCR,"
    " CR.CODIGOCLIENTE, CR.DATAEMISSAOCR, CR.DATAVCTOCR, SN.VALORBRUTO VALORBRUTONOTA, CR.VALORCR,"
    " PF.CODIGOPESSOAFIN, PF.CODIGOPESSOA, PF.INSCFEDERAL, MN.SIGLAESTADO, CR.SERIENS, CR.NUMERONS, CO.NFSENUMERO,"
    " CL.CODIGOPESSOA CODIGOPESSOAESCRIT, PF.CODIGOEMPRESA CODIGOEMPRESAPESSOAFIN, PF.CODIGOESTAB"
    " CODIGOESTABPESSOAFIN from CONTARECEBER CR join SERVICONOTA SN on SN.CODIGOESCRIT = CR.CODIGOESCRIT and"
    " SN.SERIENS = CR.SERIENS and SN.NUMERONS = CR.NUMERONS join ESCRITORIO E on E.CODIGOESCRIT = CR.CODIGOESCRIT"
    " left join PESSOAFINANCEIRO CL on CL.CODIGOPESSOAFIN = E.CODIGOESCRIT join CFGEMPRESAFIS CFG on"
    " CFG.CODIGOEMPRESA = E.CODIGOEMPRESA left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE"
    " left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and PE.PADRAO = 1 left join ENDERECO"
    " ED on ED.CODIGOENDERECO = PE.CODIGOENDERECO left join MUNICIPIO MN on MN.CODIGOMUNICIPIO = ED.CODIGOMUNICIPIO"
    " left join SERVICONOTACOMPLEM CO on CO.CODIGOESCRIT = CR.CODIGOESCRIT and CO.SERIENS = CR.SERIENS and"
    " CO.NUMERONS = CR.NUMERONS where CR.CODIGOESCRIT = ? and CR.DATAEMISSAOCR >= ? and CR.DATAEMISSAOCR <= ?"
    " order by CR.NUMERODCTOCR";

const char* const kSqlRecebimentos =
    "select E.CODIGOEMPRESA, E.CODIGOESTAB, CFG.FORMADUPLICATAPARCELA, CR.CODIGOCLIENTE, CRB.SEQCR,"
    " CRB.NUMERODCTOCR, CRB.DATARCTOCR, CRB.VALORTARIFA, CRB.VALORRCTOCR, CRB.VALORDEVOLVER, CRB.JURORCTOCR,"
    " CRB.MULTARCTOCR, CRB.DESCONTORCTOCR, CR.SERIENS, CR.NUMERONS, CR.DATAEMISSAOCR, CR.VALORCR, SN.VALORBRUTO"
    " VALORBRUTONOTA, CO.NFSENUMERO, PF.CODIGOPESSOA, CL.CODIGOPESSOA CODIGOPESSOAESCRIT, PF.CODIGOEMPRESA"
    " CODIGOEMPRESAPESSOAFIN, PF.CODIGOESTAB CODIGOESTABPESSOAFIN from CONTARECEBIDA CRB join ESCRITORIO E on"
    " E.CODIGOESCRIT = CRB.CODIGOESCRIT left join PESSOAFINANCEIRO CL on CL.CODIGOPESSOAFIN = E.CODIGOESCRIT join"
    " CONTARECEBER CR on CR.CODIGOESCRIT = CRB.CODIGOESCRIT and CR.NUMERODCTOCR = CRB.NUMERODCTOCR left join"
    " PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE join SERVICONOTA SN on SN.CODIGOESCRIT ="
    " CR.CODIGOESCRIT and SN.SERIENS = CR.SERIENS and SN.NUMERONS = CR.NUMERONS join CFGEMPRESAFIS CFG on"
    " CFG.CODIGOEMPRESA = E.CODIGOEMPRESA left join SERVICONOTACOMPLEM CO on CO.CODIGOESCRIT = CR.CODIGOESCRIT and"
    " CO.SERIENS = CR.SERIENS and CO.NUMERONS = CR.NUMERONS where CRB.CODIGOESCRIT = ? and CRB.DATARCTOCR >= ? and"
    " CRB.DATARCTOCR <= ? and (not ((CRB.VALORRCTOCR = 0) and (CRB.VALORTARIFA > 0)))"
    " order by CRB.NUMERODCTOCR, CRB.SEQCR";

int I(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toInt(); }
qint64 L(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toLongLong(); }
QString S(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toString(); }
QDate D(const QSqlRecord& r, const char* c) { return r.value(QLatin1String(c)).toDate(); }
Decimal V(const QSqlRecord& r, const char* c) { return Decimal::fromVariant(r.value(QLatin1String(c))); }

QString Alinhar(const QString& numero) { return numero.trimmed().rightJustified(25, u' ', true); }

QString Marcadores(qsizetype n) {
  QStringList m;
  for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

// "ab in (?, ...) or ab in (?, ...)": Firebird takes at most 1500 values in one list.
QString EmLista(const QString& coluna, qsizetype n) {
  QStringList partes;
  for (qsizetype i = 0; i < n; i += 1000)
    partes << coluna + QStringLiteral(" in (") + Marcadores(std::min<qsizetype>(1000, n - i)) + u')';
  return u'(' + partes.join(QStringLiteral(" or ")) + u')';
}

QString Literal(const QVariant& v) {
  if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>().toString();
  try {
    return Nutil::ValorParaSQL(v);
  } catch (const Error&) {
    return v.toString();
  }
}

// The statement with its values as literals, for the command log only.
QString ComLiterais(const QString& sql, const QVariantList& binds) {
  QString out;
  qsizetype b = 0;
  bool aspas = false;
  for (QChar c : sql) {
    if (c == u'\'') aspas = !aspas;
    if (c == u'?' && !aspas && b < binds.size())
      out += Literal(binds[b++]);
    else
      out += c;
  }
  return out;
}

const char* const kSqlSituacaoEnt =
    "update DUPLICATAENTPARCELA set DATAHORALCTOFIS = ?, SITUACAO = (select case when coalesce(sum(G.VALORPAGO) +"
    " sum(G.VALORDESCONTO), 0) = 0 then 1 when coalesce(sum(G.VALORPAGO) + sum(G.VALORDESCONTO), 0) ="
    " DUPLICATAENTPARCELA.VALORPARCELA then 3 else 2 end from DUPLICATAENTPGTO G where G.CODIGOEMPRESA ="
    " DUPLICATAENTPARCELA.CODIGOEMPRESA and G.CODIGOPESSOA = DUPLICATAENTPARCELA.CODIGOPESSOA and"
    " G.CHAVEDUPLICATAENT = DUPLICATAENTPARCELA.CHAVEDUPLICATAENT and G.NUMEROPARCELA ="
    " DUPLICATAENTPARCELA.NUMEROPARCELA) where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and CHAVEDUPLICATAENT = ? and"
    " NUMEROPARCELA = ?";

const char* const kSqlSituacaoSai =
    "update DUPLICATASAIPARCELA set SITUACAO = (select case when coalesce(sum(G.VALORPAGO) + sum(G.VALORDESCONTO),"
    " 0) = 0 then 1 when coalesce(sum(G.VALORPAGO) + sum(G.VALORDESCONTO), 0) = DUPLICATASAIPARCELA.VALORPARCELA"
    " then 3 else 2 end from DUPLICATASAIPGTO G where G.CODIGOEMPRESA = DUPLICATASAIPARCELA.CODIGOEMPRESA and"
    " G.CODIGOESTAB = DUPLICATASAIPARCELA.CODIGOESTAB and G.CHAVEDUPLICATASAI = DUPLICATASAIPARCELA.CHAVEDUPLICATASAI"
    " and G.NUMEROPARCELA = DUPLICATASAIPARCELA.NUMEROPARCELA), DATAHORALCTOFIS = ? where CODIGOEMPRESA = ? and"
    " CODIGOESTAB = ? and CHAVEDUPLICATASAI = ? and NUMEROPARCELA = ?";

}  // namespace

TZuliDpIntegrarDuplicatas::TZuliDpIntegrarDuplicatas() {
  // Each stage commits its own transaction.
  FNaoCriarTrans = true;
}

void TZuliDpIntegrarDuplicatas::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
}

void TZuliDpIntegrarDuplicatas::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 5);
  AddParamsPeriodo(params, 10, 15);
  params.AddParam({.alias = "pTipoMovimento",
                   .caption = "Tipo Movimento",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 20,
                   .list = "Contas a Pagar=1;Contas a Receber=2;Pagamentos=3;Recebimentos=4"});
}

void TZuliDpIntegrarDuplicatas::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Each chosen kind must be one of the list's keys.
  for (const QString& t : Param(QStringLiteral("pTipoMovimento")).GetAsString().split(QRegularExpression("[;,]"))) {
    const QString k = t.trimmed();
    if (!k.isEmpty() && !QStringList{"1", "2", "3", "4"}.contains(k))
      throw EnParam(QStringLiteral("pTipoMovimento"), Vdconsts::text("ZuliSDupTipoInvalido", k));
  }
}

bool TZuliDpIntegrarDuplicatas::Escolhido(int tipo) const {
  for (const QString& t : FTipos.split(QRegularExpression("[;,]")))
    if (t.trimmed() == QString::number(tipo)) return true;
  return false;
}

void TZuliDpIntegrarDuplicatas::CarregarParametros() {
  FCodigoEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FTipos = Param(QStringLiteral("pTipoMovimento")).GetAsString();
  FUsuario = nDMConexao().codigoUsuario();
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESCRITORIO where CODIGOESCRIT = ?"), {FCodigoEscrit});
  FEmpresa = linha ? (*linha)[0].toInt() : 0;
  FEstab = linha ? (*linha)[1].toInt() : 0;
}

void TZuliDpIntegrarDuplicatas::Executar() {
  TnDMPowerParam::Executar();
  CarregarParametros();
  FLog.clear();
  FConsultas = 0;
  FEntradasCarregadas = FParcelasCarregadas = false;
  const auto fim = qScopeGuard([this] {
    FComandos.LimparCommands();
    FEntradas.clear();
    FParcelasEnt.clear();
  });
  if (Escolhido(1) || Escolhido(2)) CarregarEntradas();
  if (Escolhido(1)) IntegrarContasPagar();
  if (Escolhido(2)) IntegrarContasReceber();
  if (Escolhido(3) || Escolhido(4)) CarregarParcelasEntrada();
  if (Escolhido(3)) IntegrarPagamentos();
  if (Escolhido(4)) IntegrarRecebimentos();
}

std::vector<TZuliDpIntegrarDuplicatas::Linha> TZuliDpIntegrarDuplicatas::Ler(const QString& sql,
                                                                             const QVariantList& binds) {
  std::vector<Linha> linhas;
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  while (q.next()) linhas.push_back({q.record(), 0});
  return linhas;
}

void TZuliDpIntegrarDuplicatas::CarregarEntradas() {
  GetProgresso().IncProgressoTotal(QStringLiteral("Carregando dados de Entradas..."));
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CHAVELCTOFISENT, CODIGOEMPRESA, CODIGOESTAB, SERIENF, NUMERONF, CODIGOPESSOA,"
                     " DATALCTOFIS from LCTOFISENT where DATALCTOFIS between ? and ? and ESPECIENF = 'NFS' and"
                     " SUBSERIENF = 'RPS' and ORIGEMDADO = 1 and CHAVEORIGEM like 'FN|%' order by CODIGOEMPRESA,"
                     " CODIGOESTAB, SERIENF, NUMERONF, CODIGOPESSOA, DATALCTOFIS"),
      {FDataInicial, FDataFinal});
  while (q.next())
    FEntradas[{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString().trimmed(), q.value(4).toLongLong(),
               q.value(5).toInt()}]
        .emplace_back(q.value(6).toDate(), q.value(0).toLongLong());
  FEntradasCarregadas = true;
}

void TZuliDpIntegrarDuplicatas::CarregarParcelasEntrada() {
  GetProgresso().IncProgressoTotal(QStringLiteral("Carregando parcelas de entrada..."));
  // The same window as the sources: a payable posted after the last date but
  // in its month has its payments linked.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select DU.CHAVEDUPLICATAENT, DU.CODIGOEMPRESA, DU.CODIGOESTAB, DU.CODIGOPESSOA,"
                     " DU.NUMERODUPLICATAENT, PA.NUMEROPARCELA from DUPLICATAENT DU join DUPLICATAENTPARCELA PA on"
                     " PA.CODIGOEMPRESA = DU.CODIGOEMPRESA and PA.CODIGOPESSOA = DU.CODIGOPESSOA and"
                     " PA.CHAVEDUPLICATAENT = DU.CHAVEDUPLICATAENT where DU.DATALCTOFIS between ? and ? and"
                     " DU.ORIGEMDADO = 3 and DU.SERIEDUPLICATAENT is null"),
      {FDataInicial, FimDoMes()});
  while (q.next())
    FParcelasEnt[{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toString().trimmed(),
                  q.value(5).toString()}] = q.value(0).toLongLong();
  FParcelasCarregadas = true;
}

QString TZuliDpIntegrarDuplicatas::PegarNumeroParcela(qint64 numero, int forma, const QString& documento) {
  if (numero < 1) throw Error(Vdconsts::text("ZuliSDupParcelaInvalida", documento.trimmed(), QString::number(numero)));
  if (forma != 2) return QString::number(numero).rightJustified(2, u'0');
  QString letras;
  for (qint64 n = numero; n > 0; n = (n - 1) / 26) letras.prepend(QChar(u'A' + static_cast<int>((n - 1) % 26)));
  return letras;
}

TZuliDpIntegrarDuplicatas::Fone TZuliDpIntegrarDuplicatas::SepararFone(const QString& texto) {
  QString d = Nutil::SoDigitos(texto);
  // A leading zero is the carrier prefix, never part of the area code.
  while (d.startsWith(u'0')) d.remove(0, 1);
  if (d.size() == 10 || d.size() == 11) return {d.left(2), d.mid(2)};
  if (d.size() == 8 || d.size() == 9) return {QVariant(), d};
  return {};
}

// ---- Persons -------------------------------------------------------------

void TZuliDpIntegrarDuplicatas::ValidarPessoas(std::vector<Linha>& linhas, bool gravarRetorno) {
  QStringList erros;
  for (Linha& l : linhas) {
    const int atual = I(l.r, "CODIGOPESSOA");
    if (gravarRetorno && atual > 0) {
      l.pessoa = atual;
      continue;
    }
    const int fin = I(l.r, "CODIGOPESSOAFIN");
    const QString uf = S(l.r, "SIGLAESTADO").trimmed();
    if (uf.isEmpty()) {
      const QString e = Vdconsts::text("ZuliSDupPessoaSemEndereco", QString::number(fin));
      if (!erros.contains(e)) erros << e;
      continue;
    }
    l.pessoa = PegarCodigoPessoa(fin, S(l.r, "INSCFEDERAL"), uf);
    if (gravarRetorno) {
      TransactionGuard g;
      nDMConexao().ExecuteDirect(
          QStringLiteral("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"), {l.pessoa, fin});
      g.commit();
    }
  }
  if (erros.isEmpty()) return;
  for (const QString& e : erros) MsgTree(TnTipoMensagem::ntMsgErro, e);
  throw EAbort();
}

int TZuliDpIntegrarDuplicatas::PegarCodigoPessoa(int pessoaFin, const QString& inscricao, const QString& uf) {
  int codigo = 0;
  bool novo = true;
  if (auto it = FPessoaPorFin.find(pessoaFin); it != FPessoaPorFin.end()) {
    codigo = it->second;
    novo = false;
  }
  // The empty masks (and a blank number) belong to nobody in particular.
  const QString insc = inscricao.trimmed();
  const bool comInscricao =
      !insc.isEmpty() && insc != QLatin1String("00.000.000/0000-00") && insc != QLatin1String("000.000.000-00");
  if (comInscricao) {
    if (codigo == 0)
      if (auto it = FPessoaPorInscricao.find(insc); it != FPessoaPorInscricao.end()) {
        codigo = it->second;
        novo = false;
      }
    if (codigo == 0) codigo = ProcurarPessoaFiscal(insc, uf);
  }
  if (codigo == 0) codigo = InserirPessoaFiscal(pessoaFin);
  if (novo && codigo != 0) {
    FPessoaPorFin[pessoaFin] = codigo;
    if (comInscricao) FPessoaPorInscricao.emplace(insc, codigo);
  }
  return codigo;
}

int TZuliDpIntegrarDuplicatas::ProcurarPessoaFiscal(const QString& inscricao, const QString& uf) {
  // A failing read stops the run: taking it for "not found" would add a twin.
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral(
          "select CODIGOPESSOA from PESSOA where INSCRFEDERAL = ? and SIGLAESTADO = ? order by CODIGOPESSOA"),
      {inscricao, uf});
  return linha ? (*linha)[0].toInt() : 0;
}

int TZuliDpIntegrarDuplicatas::InserirPessoaFiscal(int pessoaFin) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral(
          "select PF.NOME, PF.TIPOINSCFEDERAL, PF.INSCFEDERAL, VE.DSTIPOLOGRADORO, VE.NOMELOGRADORO, PE.NRENDERECO,"
          " PE.COMPLEMENTO, VE.NOMEBAIRRO, VE.SIGLAESTADO, VE.CODIGOMUNIC, VE.CEP, CL.PRODUTRURAL, CL.INSCRPROD,"
          " CL.INSCRESTAD, CL.PAGINAINTERNETCLIENTE from PESSOAFINANCEIRO PF left join PESSOAENDERECO PE on"
          " PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN and PE.PADRAO = 1 left join VENDERECO VE on VE.CODIGOENDERECO ="
          " PE.CODIGOENDERECO left join CLIENTE CL on CL.CODIGOCLIENTE = PF.CODIGOPESSOAFIN where"
          " PF.CODIGOPESSOAFIN = ?"),
      {pessoaFin});
  if (!q.next()) throw Error(Vdconsts::text("ZuliSDupPessoaNaoEncontrada", QString::number(pessoaFin)));
  const QSqlRecord r = q.record();
  const auto contato = [&](const char* tipos) {
    const auto l = nDMConexao().PrimeiraLinha(
        QStringLiteral("select VALOR from PESSOACONTATO where CODIGOPESSOAFIN = ? and TIPOCONTATO in (%1)"
                       " order by CODIGOPESSOACONTATO")
            .arg(QLatin1String(tipos)),
        {pessoaFin});
    return l ? (*l)[0].toString().trimmed() : QString();
  };
  const QString email = contato("7, 8, 9");
  const Fone fone = SepararFone(contato("0, 1, 2, 3, 4"));
  const auto corte = [&](const char* c, int n) {
    const QVariant v = r.value(QLatin1String(c));
    return v.isNull() ? v : QVariant(v.toString().left(n));
  };
  const QVariant numero = r.value(QStringLiteral("NRENDERECO")).isNull()
                              ? QVariant()
                              : QVariant(r.value(QStringLiteral("NRENDERECO")).toString().left(10));
  const QVariant rural = r.value(QStringLiteral("PRODUTRURAL")).isNull() ? QVariant(0) : r.value("PRODUTRURAL");
  TransactionGuard g;
  const int codigo = static_cast<int>(
      nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA"), {}, 0, 1));
  nDMConexao().ExecuteDirect(
      QStringLiteral(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, SEQUENCIA, LOGRADPESSOA,"
          " ENDERECOPESSOA, NUMENDERPESSOA, COMPLENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC,"
          " CEPENDERPESSOA, DDDFONE, NUMEROFONE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAIL, PAGINAINTERNET,"
          " TIPOFORNECEDOR, ALIQSIMPLESNACIONAL) values (?, ?, ?, ?, (select coalesce(max(PS.SEQUENCIA), 0) + 1 from"
          " PESSOA PS where PS.INSCRFEDERAL = ? and PS.SIGLAESTADO = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
          " 0, 0)"),
      {codigo,
       corte("NOME", 50),
       r.value("TIPOINSCFEDERAL"),
       corte("INSCFEDERAL", 18),
       r.value("INSCFEDERAL"),
       r.value("SIGLAESTADO"),
       corte("DSTIPOLOGRADORO", 15),
       corte("NOMELOGRADORO", 100),
       numero,
       corte("COMPLEMENTO", 50),
       corte("NOMEBAIRRO", 50),
       r.value("SIGLAESTADO"),
       r.value("CODIGOMUNIC"),
       corte("CEP", 9),
       fone.ddd,
       fone.numero,
       rural,
       corte("INSCRPROD", 20),
       corte("INSCRESTAD", 20),
       email.isEmpty() ? QVariant() : QVariant(email.left(1000)),
       corte("PAGINAINTERNETCLIENTE", 100)});
  g.commit();
  return codigo;
}

// ---- Shared steps -------------------------------------------------------

qint64 TZuliDpIntegrarDuplicatas::PegarChaveLctoFisEnt(int empresa, int estab, const QString& serie, qint64 numero,
                                                       int pessoa, const QDate& data) const {
  const auto it = FEntradas.find({empresa, estab, serie.trimmed(), numero, pessoa});
  if (it == FEntradas.end()) return 0;
  for (const auto& [dia, chave] : it->second)
    if (dia.year() == data.year() && dia.month() == data.month()) return chave;
  return 0;
}

void TZuliDpIntegrarDuplicatas::Aviso(const QString& texto) { MsgTree(TnTipoMensagem::ntMsgAviso, texto); }

QSqlQuery TZuliDpIntegrarDuplicatas::Verificar(const QString& sql, const QVariantList& binds) {
  ++FConsultas;
  FLog << ComLiterais(sql, binds);
  return nDMConexao().ExecuteQuery(sql, binds);
}

void TZuliDpIntegrarDuplicatas::Comando(const QString& sql, const QVariantList& binds) {
  FComandos.Add(sql, binds);
  FLog << ComLiterais(sql, binds);
}

namespace {

// Removes the last item the predicate takes; false when none.
template <typename T, typename P>
bool RemoverUltimo(std::vector<T>& lista, P igual) {
  for (auto it = lista.rbegin(); it != lista.rend(); ++it)
    if (igual(*it)) {
      lista.erase(std::next(it).base());
      return true;
    }
  return false;
}

}  // namespace

void TZuliDpIntegrarDuplicatas::ValidarLancamentosManuaisEnt(std::vector<Duplicata>& lista, const QString& tipo) {
  // One check per client company: a hand-typed row of any of them wins.
  std::set<int> empresas;
  for (const Duplicata& d : lista) empresas.insert(d.empresa);
  for (int empresa : empresas) {
    std::vector<std::pair<int, QString>> chaves;
    for (const Duplicata& d : lista)
      if (d.empresa == empresa) chaves.emplace_back(d.pessoa, d.numero.trimmed());
    for (size_t i = 0; i < chaves.size(); i += 500) {
      const size_t n = std::min<size_t>(500, chaves.size() - i);
      QStringList cond;
      QVariantList binds{empresa};
      for (size_t k = i; k < i + n; ++k) {
        cond << QStringLiteral("(DE.CODIGOPESSOA = ? and trim(DE.NUMERODUPLICATAENT) = ?)");
        binds << chaves[k].first << chaves[k].second;
      }
      QSqlQuery q = Verificar(QStringLiteral("select DE.CODIGOEMPRESA, DE.CODIGOPESSOA, DE.NUMERODUPLICATAENT from"
                                             " DUPLICATAENT DE where DE.CODIGOEMPRESA = ? and DE.SERIEDUPLICATAENT"
                                             " is null and DE.ORIGEMDADO <> 3 and (") +
                                  cond.join(QStringLiteral(" or ")) + u')',
                              binds);
      while (q.next()) {
        const int pessoa = q.value(1).toInt();
        const QString numero = q.value(2).toString().trimmed();
        Aviso(Vdconsts::text("ZuliSDupLancamentoManual", QStringLiteral("Conta ") + tipo, numero));
        // Every instalment of the document: a part of it would sit beside the hand-typed one.
        std::erase_if(lista, [&](const Duplicata& d) {
          return d.empresa == empresa && d.pessoa == pessoa && d.numero.trimmed() == numero;
        });
      }
    }
  }
}

void TZuliDpIntegrarDuplicatas::ValidarLancamentosManuaisEntPgto(std::vector<Pagamento>& lista, const QString& rotulo) {
  std::set<int> empresas;
  for (const Pagamento& p : lista) empresas.insert(p.empresa);
  for (int empresa : empresas) {
    std::vector<const Pagamento*> itens;
    for (const Pagamento& p : lista)
      if (p.empresa == empresa) itens.push_back(&p);
    std::vector<std::tuple<int, QString, QString, int>> achados;
    for (size_t i = 0; i < itens.size(); i += 300) {
      QStringList cond;
      QVariantList binds{empresa};
      for (size_t k = i; k < std::min(itens.size(), i + 300); ++k) {
        cond << QStringLiteral("(CODIGOPESSOA = ? and trim(NUMERODUPLICATAENT) = ? and NUMEROPARCELA = ? and SEQ = ?)");
        binds << itens[k]->pessoa << itens[k]->numero.trimmed() << itens[k]->parcela << itens[k]->seq;
      }
      QSqlQuery q = Verificar(QStringLiteral("select CODIGOPESSOA, NUMERODUPLICATAENT, NUMEROPARCELA, SEQ from"
                                             " DUPLICATAENTPGTO where CODIGOEMPRESA = ? and ORIGEMDADO <> 3 and (") +
                                  cond.join(QStringLiteral(" or ")) + u')',
                              binds);
      while (q.next())
        achados.emplace_back(q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString(),
                             q.value(3).toInt());
    }
    for (const auto& [pessoa, numero, parcela, seq] : achados) {
      Aviso(Vdconsts::text("ZuliSDupLancamentoManual", rotulo, numero));
      RemoverUltimo(lista, [&](const Pagamento& p) {
        return p.empresa == empresa && p.pessoa == pessoa && p.numero.trimmed() == numero && p.parcela == parcela &&
               p.seq == seq;
      });
    }
  }
}

void TZuliDpIntegrarDuplicatas::ValidarLancamentosManuaisSai(std::vector<Duplicata>& lote) {
  if (lote.empty()) return;
  QVariantList binds{lote.front().empresa, lote.front().estab};
  for (const Duplicata& d : lote) binds << d.numero.trimmed();
  QSqlQuery q = Verificar(QStringLiteral("select NUMERODUPLICATASAI from DUPLICATASAI where CODIGOEMPRESA = ? and"
                                         " CODIGOESTAB = ? and SERIEDUPLICATASAI is null and ORIGEMDADO <> 3 and ") +
                              EmLista(QStringLiteral("trim(NUMERODUPLICATASAI)"), static_cast<qsizetype>(lote.size())),
                          binds);
  while (q.next()) {
    const QString numero = q.value(0).toString().trimmed();
    Aviso(Vdconsts::text("ZuliSDupLancamentoManual", QStringLiteral("Conta receber"), numero));
    RemoverUltimo(lote, [&](const Duplicata& d) { return d.numero.trimmed() == numero; });
  }
}

void TZuliDpIntegrarDuplicatas::ValidarLancamentosManuaisSaiPgto(std::vector<Pagamento>& lista) {
  if (lista.empty()) return;
  const int empresa = lista.front().empresa, estab = lista.front().estab;
  std::vector<std::tuple<QString, QString, int>> achados;
  for (size_t i = 0; i < lista.size(); i += 50) {
    QStringList cond;
    QVariantList binds{empresa, estab};
    for (size_t k = i; k < std::min(lista.size(), i + 50); ++k) {
      cond << QStringLiteral("(trim(NUMERODUPLICATASAI) = ? and NUMEROPARCELA = ? and SEQ = ?)");
      binds << lista[k].numero.trimmed() << lista[k].parcela << lista[k].seq;
    }
    QSqlQuery q = Verificar(QStringLiteral("select NUMERODUPLICATASAI, NUMEROPARCELA, SEQ from DUPLICATASAIPGTO"
                                           " where CODIGOEMPRESA = ? and CODIGOESTAB = ? and ORIGEMDADO <> 3 and (") +
                                cond.join(QStringLiteral(" or ")) + u')',
                            binds);
    while (q.next()) achados.emplace_back(q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toInt());
  }
  for (const auto& [numero, parcela, seq] : achados) {
    Aviso(Vdconsts::text("ZuliSDupLancamentoManual", QStringLiteral("Recebimento"), numero));
    RemoverUltimo(lista, [&](const Pagamento& p) {
      return p.numero.trimmed() == numero && p.parcela == parcela && p.seq == seq;
    });
  }
}

// The integrated trade bill of a document keeps its key from run to run, so
// that the payments and receipts written for it stay tied to it. Its number
// is always stored right-aligned, so the index finds it.
#define CABECA_ENT                                                                                    \
  "(select min(CHAVEDUPLICATAENT) from DUPLICATAENT where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and" \
  " NUMERODUPLICATAENT = ? and SERIEDUPLICATAENT is null and ORIGEMDADO = 3)"
#define CABECA_SAI                                                                                   \
  "(select min(CHAVEDUPLICATASAI) from DUPLICATASAI where CODIGOEMPRESA = ? and CODIGOESTAB = ? and" \
  " NUMERODUPLICATASAI = ? and SERIEDUPLICATASAI is null and ORIGEMDADO = 3)"

void TZuliDpIntegrarDuplicatas::GerarDuplicatasEnt(const std::vector<Duplicata>& lista, const QString& tipo) {
  // The instalments of one document are one trade bill: it is rewritten once,
  // before its first instalment.
  std::set<std::tuple<int, int, QString>> escritas;
  for (const Duplicata& d : lista) {
    GetProgresso().IncProgressoTotal(QStringLiteral("Gerando duplicata para conta ") + tipo + QStringLiteral(": ") +
                                     d.numero);
    const QString numero = d.numero.trimmed();
    const QVariantList cabeca{d.empresa, d.pessoa, d.numero};
    if (escritas.insert({d.empresa, d.pessoa, numero}).second) {
      // Only an instalment no trade bill owns any more.
      Comando(QStringLiteral("delete from DUPLICATAENTPARCELA P where P.CODIGOEMPRESA = ? and P.CODIGOPESSOA = ? and"
                             " P.NUMERODUPLICATAENT = ? and P.NUMEROPARCELA in ('01', 'A') and not exists (select 1"
                             " from DUPLICATAENT D where D.CODIGOEMPRESA = P.CODIGOEMPRESA and D.CODIGOPESSOA ="
                             " P.CODIGOPESSOA and D.CHAVEDUPLICATAENT = P.CHAVEDUPLICATAENT)"),
              {d.empresa, d.pessoa, d.numero});
      Comando(QStringLiteral("delete from DUPLICATAENTPARCELA where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and"
                             " CHAVEDUPLICATAENT = " CABECA_ENT),
              QVariantList{d.empresa, d.pessoa} + cabeca);
      Comando(QStringLiteral("update or insert into DUPLICATAENT (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT,"
                             " NUMERODUPLICATAENT, DATALCTOFIS, CODIGOESTAB, INDTITULO, CODIGOUSUARIO,"
                             " DATAHORALCTOFIS, ORIGEMDADO, CHAVELCTOFISENT) values (?, ?, coalesce(" CABECA_ENT
                             ", (select coalesce(max(CHAVEDUPLICATAENT), 0) + 1 from DUPLICATAENT where"
                             " CODIGOEMPRESA = ? and CODIGOPESSOA = ?)), ?, ?, ?, '00', ?, ?, 3, ?) matching"
                             " (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT)"),
              QVariantList{d.empresa, d.pessoa} + cabeca +
                  QVariantList{d.empresa, d.pessoa, d.numero, d.data, d.estab, FUsuario, FAgora,
                               d.chaveLctoFis > 0 ? QVariant(d.chaveLctoFis) : QVariant()});
    }
    Comando(QStringLiteral("insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT,"
                           " NUMEROPARCELA, NUMERODUPLICATAENT, CODIGOESTAB, DATALCTOFIS, DATAVENCIMENTO, VALORPARCELA,"
                           " DATAHORALCTOFIS, SITUACAO) values (?, ?, " CABECA_ENT ", ?, ?, ?, ?, ?, ?, ?, 1)"),
            QVariantList{d.empresa, d.pessoa} + cabeca +
                QVariantList{d.parcela, d.numero, d.estab, d.data, d.vencimento, d.valor.toVariant(), FAgora});
    // Payments already integrated for it count.
    Comando(QString::fromLatin1(kSqlSituacaoEnt)
                .replace(QLatin1String("CHAVEDUPLICATAENT = ? and"),
                         QStringLiteral("CHAVEDUPLICATAENT = " CABECA_ENT " and")),
            QVariantList{FAgora, d.empresa, d.pessoa} + cabeca + QVariantList{d.parcela});
  }
}

void TZuliDpIntegrarDuplicatas::GerarPagamentoEnt(const Pagamento& p) {
  Comando(QStringLiteral("delete from DUPLICATAENTPGTO where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and"
                         " trim(NUMERODUPLICATAENT) = ? and NUMEROPARCELA = ? and SEQ = ? and ORIGEMDADO = 3"),
          {p.empresa, p.pessoa, p.numero.trimmed(), p.parcela, p.seq});
  // The finance sequence, so that a second run finds and replaces this row.
  Comando(
      QStringLiteral("insert into DUPLICATAENTPGTO (CODIGOEMPRESA, CODIGOPESSOA, CHAVEDUPLICATAENT, NUMEROPARCELA,"
                     " SEQ, NUMERODUPLICATAENT, CODIGOESTAB, DATALCTOFIS, DATAPGTO, VALORTARIFA, VALORPAGO,"
                     " VALORJUROS, VALORMULTA, VALORDESCONTO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO) values"
                     " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3)"),
      {p.empresa, p.pessoa, p.chaveDuplicata, p.parcela, p.seq, p.numero, p.estab, p.data, p.data, p.tarifa.toVariant(),
       p.pago.toVariant(), p.juros.toVariant(), p.multa.toVariant(), p.desconto.toVariant(), FUsuario, FAgora});
  Comando(QLatin1String(kSqlSituacaoEnt), {FAgora, p.empresa, p.pessoa, p.chaveDuplicata, p.parcela});
}

void TZuliDpIntegrarDuplicatas::GerarDuplicataSai(const Duplicata& d) {
  const QVariantList cabeca{d.empresa, d.estab, d.numero};
  // Only the withheld-tax receipts of the trade bill this integration wrote.
  if (d.chaveLctoFis > 0)
    Comando(QStringLiteral("delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CODIGOESTAB = ? and"
                           " CHAVEDUPLICATASAI = " CABECA_SAI),
            QVariantList{d.empresa, d.estab} + cabeca);
  Comando(QStringLiteral("delete from DUPLICATASAIPARCELA P where P.CODIGOEMPRESA = ? and P.CODIGOESTAB = ? and"
                         " P.NUMERODUPLICATASAI = ? and P.NUMEROPARCELA in ('01', 'A') and not exists (select 1 from"
                         " DUPLICATASAI D where D.CODIGOEMPRESA = P.CODIGOEMPRESA and D.CODIGOESTAB = P.CODIGOESTAB"
                         " and D.CHAVEDUPLICATASAI = P.CHAVEDUPLICATASAI)"),
          {d.empresa, d.estab, d.numero});
  Comando(QStringLiteral("delete from DUPLICATASAIPARCELA where CODIGOEMPRESA = ? and CODIGOESTAB = ? and"
                         " CHAVEDUPLICATASAI = " CABECA_SAI),
          QVariantList{d.empresa, d.estab} + cabeca);
  Comando(QStringLiteral("update or insert into DUPLICATASAI (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI,"
                         " CODIGOPESSOA, NUMERODUPLICATASAI, DATALCTOFIS, INDTITULO, CODIGOUSUARIO, DATAHORALCTOFIS,"
                         " ORIGEMDADO, CHAVELCTOFISSAI, NFSENUMERO) values (?, ?, coalesce(" CABECA_SAI
                         ", (select coalesce(max(CHAVEDUPLICATASAI), 0) + 1 from DUPLICATASAI where CODIGOEMPRESA = ?"
                         " and CODIGOESTAB = ?)), ?, ?, ?, '00', ?, ?, 3, ?, ?) matching (CODIGOEMPRESA, CODIGOESTAB,"
                         " CHAVEDUPLICATASAI)"),
          QVariantList{d.empresa, d.estab} + cabeca +
              QVariantList{d.empresa, d.estab, d.pessoa, d.numero, d.data, FUsuario, FAgora,
                           d.chaveLctoFis > 0 ? QVariant(d.chaveLctoFis) : QVariant(), d.nfse});
  Comando(
      QStringLiteral("insert into DUPLICATASAIPARCELA (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI,"
                     " NUMEROPARCELA, NUMERODUPLICATASAI, DATALCTOFIS, DATAVENCIMENTO, VALORPARCELA, VALORBRUTO,"
                     " DATAHORALCTOFIS, SITUACAO) values (?, ?, " CABECA_SAI ", ?, ?, ?, ?, ?, ?, ?, 1)"),
      QVariantList{d.empresa, d.estab} + cabeca +
          QVariantList{d.parcela, d.numero, d.data, d.vencimento, d.valor.toVariant(), d.bruto.toVariant(), FAgora});
  Comando(QString::fromLatin1(kSqlSituacaoSai)
              .replace(QLatin1String("CHAVEDUPLICATASAI = ? and"),
                       QStringLiteral("CHAVEDUPLICATASAI = " CABECA_SAI " and")),
          QVariantList{FAgora, d.empresa, d.estab} + cabeca + QVariantList{d.parcela});
}

void TZuliDpIntegrarDuplicatas::GerarRecebimento(const Pagamento& p) {
  QString retidos = QStringLiteral("delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CODIGOESTAB = ?");
  QVariantList binds{p.empresa, p.estab};
  if (!p.parcela.isEmpty()) {
    retidos += QStringLiteral(" and NUMEROPARCELA = ?");
    binds << p.parcela;
  }
  if (p.seq > 0) {
    retidos += QStringLiteral(" and SEQDUPLICATA = ?");
    binds << p.seq;
  }
  retidos += QStringLiteral(" and CHAVEDUPLICATASAI = ?");
  binds << p.chaveDuplicata;
  Comando(retidos, binds);
  Comando(QStringLiteral("delete from DUPLICATASAIPGTO where CODIGOEMPRESA = ? and CODIGOESTAB = ? and"
                         " NUMERODUPLICATASAI = ? and ORIGEMDADO = 3 and NUMEROPARCELA = ? and SEQ = ?"),
          {p.empresa, p.estab, p.numero, p.parcela, p.seq});
  Comando(QStringLiteral("insert into DUPLICATASAIPGTO (CODIGOEMPRESA, CODIGOESTAB, CHAVEDUPLICATASAI, NUMEROPARCELA,"
                         " SEQ, NUMERODUPLICATASAI, DATALCTOFIS, DATAPGTO, VALORTARIFA, VALORPAGO, VALORJUROS,"
                         " VALORMULTA, VALORDESCONTO, CODIGOUSUARIO, DATAHORALCTOFIS, ORIGEMDADO) values (?, ?, ?, ?,"
                         " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 3)"),
          {p.empresa, p.estab, p.chaveDuplicata, p.parcela, p.seq, p.numero, p.data, p.data, p.tarifa.toVariant(),
           p.pago.toVariant(), p.juros.toVariant(), p.multa.toVariant(), p.desconto.toVariant(), FUsuario, FAgora});
  Comando(QLatin1String(kSqlSituacaoSai), {FAgora, p.empresa, p.estab, p.chaveDuplicata, p.parcela});
}

void TZuliDpIntegrarDuplicatas::GerarRecebimentosRetidos(const std::vector<Pagamento>& lista) {
  if (lista.empty()) return;
  GetProgresso().ConfigurarProgressoTotal(1, static_cast<int>(lista.size()),
                                          QStringLiteral("Gerando recebimentos de impostos retidos..."));
  if (!FindClassInfo(QStringLiteral("TJureServicosRetidoDuplicataIntegracaoFin"))) {
    Aviso(Vdconsts::text("ZuliSDupSemConstrutorRetidos"));
    return;
  }
  QVariantList registros;
  for (const Pagamento& p : lista)
    registros << QVariantMap{{QStringLiteral("CodigoEmpresa"), p.empresa},
                             {QStringLiteral("CodigoEstab"), p.estab},
                             {QStringLiteral("ChaveLctoFisSai"), static_cast<double>(p.chaveLctoFisSai)},
                             {QStringLiteral("ChaveDuplicataSai"), static_cast<double>(p.chaveDuplicata)},
                             {QStringLiteral("NumeroParcela"), p.parcela},
                             {QStringLiteral("DataPagamento"), p.data},
                             {QStringLiteral("Sequencia"), p.seq},
                             {QStringLiteral("ValorPago"), p.pago.toVariant()},
                             {QStringLiteral("ValorDesconto"), p.desconto.toVariant()},
                             {QStringLiteral("ValorParcela"), p.valorParcela.toVariant()},
                             {QStringLiteral("ValorBruto"), p.bruto.toVariant()}};
  DMPtr<> dm = CriarDMNovo(QStringLiteral("TJureServicosRetidoDuplicataIntegracaoFin"));
  QVariantList comandos;
  QMetaObject::invokeMethod(dm.get(), "GerarListaComandoPagamentoSaidaRetidos", Q_RETURN_ARG(QVariantList, comandos),
                            Q_ARG(QVariantList, registros));
  for (const QVariant& c : comandos) {
    const QVariantMap m = c.toMap();
    Comando(m.value(QStringLiteral("sql")).toString(), m.value(QStringLiteral("binds")).toList());
  }
}

void TZuliDpIntegrarDuplicatas::GravarComandos(const QString& titulo) {
  const auto limpar = qScopeGuard([this] { FComandos.LimparCommands(); });
  const auto& comandos = FComandos.ToCommandList();
  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressoTotal(1, static_cast<int>(comandos.size()), {});
  TransactionGuard g;
  for (const auto& c : comandos) {
    pr.IncProgressoTotal(QStringLiteral("Gravando Dados no Banco de Dados... ") + titulo);
    if (!c.sql.trimmed().isEmpty()) nDMConexao().ExecuteDirect(c.sql, c.binds);
  }
  g.commit();
}

void TZuliDpIntegrarDuplicatas::Resumo(int total, const QString& sucesso, const QString& nada) {
  if (total < 1)
    MsgTree(TnTipoMensagem::ntMsgAviso, nada);
  else
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, QString::number(total) + sucesso);
}

// ---- Stages ---------------------------------------------------------------

void TZuliDpIntegrarDuplicatas::IntegrarContasPagar() {
  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressoTotal(1, 5, QStringLiteral("Carregando dados de Contas a Pagar..."));
  FAgora = Nutil::Now();
  std::vector<Linha> linhas = Ler(QLatin1String(kSqlPagar), {FCodigoEscrit, FDataInicial, FimDoMes()});
  pr.IncProgressoTotal(QStringLiteral("Validando dados de cliente/fornecedor..."));
  ValidarPessoas(linhas, false);
  pr.IncProgressoTotal(QStringLiteral("Montando lista de duplicatas de Contas a Pagar..."));
  std::vector<Duplicata> lista;
  for (const Linha& l : linhas) {
    Duplicata d;
    d.empresa = I(l.r, "CODIGOEMPRESA");
    d.estab = I(l.r, "CODIGOESTAB");
    d.pessoa = l.pessoa;
    d.numero = Alinhar(S(l.r, "NUMERODCTOCP"));
    try {
      d.parcela = PegarNumeroParcela(L(l.r, "NUMEROPARCELA"), I(l.r, "FORMADUPLICATAPARCELA"), d.numero);
    } catch (const Error& e) {
      Aviso(e.mensagem());
      continue;
    }
    d.data = D(l.r, "DATAEMISSAOCP");
    d.vencimento = D(l.r, "DATAVCTOCP");
    d.valor = V(l.r, "VALORCP");
    d.chaveLctoFis = PegarChaveLctoFisEnt(d.empresa, d.estab, S(l.r, "SERIENF"), L(l.r, "NUMERONF"), d.pessoa, d.data);
    lista.push_back(d);
  }
  if (!lista.empty()) {
    pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Contas a Pagar..."));
    ValidarLancamentosManuaisEnt(lista, QStringLiteral("Pagar"));
  }
  pr.ConfigurarProgressoTotal(1, static_cast<int>(lista.size()), {});
  GerarDuplicatasEnt(lista, QStringLiteral("Pagar"));
  GravarComandos(QStringLiteral("Contas a Pagar"));
  Resumo(static_cast<int>(lista.size()), QStringLiteral(" Contas a Pagar integradas com sucesso."),
         QStringLiteral("Não há Contas a Pagar para integração."));
}

void TZuliDpIntegrarDuplicatas::IntegrarContasReceber() {
  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressoTotal(1, 5, QStringLiteral("Carregando dados de Contas a Receber..."));
  FAgora = Nutil::Now();
  std::vector<Linha> linhas = Ler(QLatin1String(kSqlReceber), {FCodigoEscrit, FDataInicial, FimDoMes()});
  pr.IncProgressoTotal(QStringLiteral("Carregando dados de Saídas..."));
  // (series, number, person) -> (date, key) of the office company's outbound entries.
  std::map<std::tuple<QString, qint64, int>, std::vector<std::pair<QDate, qint64>>> saidas;
  {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CHAVELCTOFISSAI, SERIENF, NUMERONF, CODIGOPESSOA, DATALCTOFIS from LCTOFISSAI where"
                       " CODIGOEMPRESA = ? and CODIGOESTAB = ? and DATALCTOFIS between ? and ? and ESPECIENF = 'NFS'"
                       " and SUBSERIENF = 'RPS' and ORIGEMDADO = 1 and CHAVEORIGEM like 'FN|%' order by SERIENF,"
                       " NUMERONF, CODIGOPESSOA, DATALCTOFIS"),
        {FEmpresa, FEstab, FDataInicial, FDataFinal});
    while (q.next())
      saidas[{q.value(1).toString().trimmed(), q.value(2).toLongLong(), q.value(3).toInt()}].emplace_back(
          q.value(4).toDate(), q.value(0).toLongLong());
  }
  pr.IncProgressoTotal(QStringLiteral("Validando dados de clientes..."));
  ValidarPessoas(linhas, true);
  pr.IncProgressoTotal(QStringLiteral("Montando lista de duplicatas de Contas a Receber..."));
  if (linhas.empty()) {
    Resumo(0, {}, QStringLiteral("Não há Contas a Receber para integração."));
    return;
  }
  std::vector<Duplicata> lista, clientes;
  for (const Linha& l : linhas) {
    const QString doc = S(l.r, "NUMERODCTOCR");
    const QString nfse = S(l.r, "NFSENUMERO").trimmed();
    const qint64 nfseNumero = nfse.isEmpty() ? 0 : zuli::fiscal::FormatarNumeroNFSE(nfse);
    Duplicata d;
    d.empresa = I(l.r, "CODIGOEMPRESA");
    d.estab = I(l.r, "CODIGOESTAB");
    d.pessoa = l.pessoa;
    d.parcela = I(l.r, "FORMADUPLICATAPARCELA") == 2 ? QStringLiteral("A") : QStringLiteral("01");
    d.numero = Alinhar(doc);
    d.data = D(l.r, "DATAEMISSAOCR");
    d.vencimento = D(l.r, "DATAVCTOCR");
    d.valor = V(l.r, "VALORCR");
    d.bruto = doc.contains(u'-') ? d.valor : V(l.r, "VALORBRUTONOTA");
    d.nfse = nfseNumero > 0 ? QVariant(nfseNumero) : QVariant();
    const qint64 numeroNota = nfseNumero > 0 ? nfseNumero : L(l.r, "NUMERONS");
    if (auto it = saidas.find({S(l.r, "SERIENS").trimmed(), numeroNota, d.pessoa}); it != saidas.end())
      for (const auto& [dia, chave] : it->second)
        if (dia.year() == d.data.year() && dia.month() == d.data.month()) {
          d.chaveLctoFis = chave;
          break;
        }
    lista.push_back(d);

    const int empresaCli = I(l.r, "CODIGOEMPRESAPESSOAFIN"), estabCli = I(l.r, "CODIGOESTABPESSOAFIN");
    const int escritorio = I(l.r, "CODIGOPESSOAESCRIT");
    if (empresaCli >= 1 && estabCli >= 1 && escritorio >= 1) {
      Duplicata c = d;
      c.empresa = empresaCli;
      c.estab = estabCli;
      c.pessoa = escritorio;
      c.nfse = QVariant();
      c.chaveLctoFis =
          PegarChaveLctoFisEnt(empresaCli, estabCli, S(l.r, "SERIENS"), L(l.r, "NUMERONS"), escritorio, d.data);
      clientes.push_back(c);
    }
  }
  pr.ConfigurarProgressoTotal(1, static_cast<int>(2 * clientes.size() + lista.size()), {});
  int total = 0;
  constexpr size_t kLote = 1535;
  for (size_t i = 0; i < lista.size(); i += kLote) {
    std::vector<Duplicata> lote(lista.begin() + static_cast<std::ptrdiff_t>(i),
                                lista.begin() + static_cast<std::ptrdiff_t>(std::min(lista.size(), i + kLote)));
    pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Contas a Receber..."));
    ValidarLancamentosManuaisSai(lote);
    total += static_cast<int>(lote.size());
    for (const Duplicata& d : lote) {
      pr.IncProgressoTotal(QStringLiteral("Gerando duplicata para conta receber: ") + d.numero);
      GerarDuplicataSai(d);
    }
  }
  if (!clientes.empty()) {
    pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Contas a Receber..."));
    ValidarLancamentosManuaisEnt(clientes, QStringLiteral("Receber"));
    GerarDuplicatasEnt(clientes, QStringLiteral("Receber"));
    total += static_cast<int>(clientes.size());
  }
  GravarComandos(QStringLiteral("Conta a Receber"));
  Resumo(total, QStringLiteral(" Contas a Receber integradas com sucesso."),
         QStringLiteral("Não há Contas a Receber para integração."));
}

void TZuliDpIntegrarDuplicatas::IntegrarPagamentos() {
  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressoTotal(1, 5, QStringLiteral("Carregando dados de Pagamentos..."));
  FAgora = Nutil::Now();
  std::vector<Linha> linhas = Ler(QLatin1String(kSqlPagamentos), {FCodigoEscrit, FDataInicial, FimDoMes()});
  pr.IncProgressoTotal(QStringLiteral("Validando dados de fornecedor..."));
  ValidarPessoas(linhas, false);
  pr.IncProgressoTotal(QStringLiteral("Montando lista de duplicatas de Pagamentos..."));
  std::vector<Pagamento> lista;
  for (const Linha& l : linhas) {
    Pagamento p;
    p.empresa = I(l.r, "CODIGOEMPRESA");
    p.estab = I(l.r, "CODIGOESTAB");
    p.pessoa = l.pessoa;
    p.numero = Alinhar(S(l.r, "NUMERODCTOCP"));
    try {
      p.parcela = PegarNumeroParcela(L(l.r, "NUMEROPARCELA"), I(l.r, "FORMADUPLICATAPARCELA"), p.numero);
    } catch (const Error& e) {
      Aviso(e.mensagem());
      continue;
    }
    const auto it = FParcelasEnt.find({p.empresa, p.estab, p.pessoa, p.numero.trimmed(), p.parcela});
    if (it == FParcelasEnt.end()) {
      const QString doc = S(l.r, "NUMERODCTOCP").trimmed();
      Aviso(Vdconsts::text("ZuliSDupPagamentoSemConta", doc, doc, QString::number(p.pessoa)));
      continue;
    }
    p.chaveDuplicata = it->second;
    p.seq = I(l.r, "SEQCP");
    p.data = D(l.r, "DATAPGTOCP");
    p.pago = V(l.r, "VALORPGTOCP");
    p.juros = V(l.r, "JUROPGTOCP");
    p.multa = V(l.r, "MULTAPGTOCP");
    p.desconto = V(l.r, "DESCONTOPGTOCP");
    lista.push_back(p);
  }
  if (!lista.empty()) {
    pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Pagamentos..."));
    ValidarLancamentosManuaisEntPgto(lista, QStringLiteral("Pagamento"));
  }
  pr.ConfigurarProgressoTotal(1, static_cast<int>(lista.size()), {});
  for (const Pagamento& p : lista) {
    pr.IncProgressoTotal(QStringLiteral("Gerando baixa duplicata de Pagamento: ") + p.numero);
    GerarPagamentoEnt(p);
  }
  GravarComandos(QStringLiteral("Pagamentos"));
  Resumo(static_cast<int>(lista.size()), QStringLiteral(" Pagamentos integradas com sucesso."),
         QStringLiteral("Não há Pagamentos para integração."));
}

void TZuliDpIntegrarDuplicatas::IntegrarRecebimentos() {
  TnFraProgresso& pr = GetProgresso();
  pr.ConfigurarProgressoTotal(1, 5, QStringLiteral("Carregando dados de Recebimentos..."));
  FAgora = Nutil::Now();
  std::vector<Linha> linhas = Ler(QLatin1String(kSqlRecebimentos), {FCodigoEscrit, FDataInicial, FimDoMes()});
  pr.IncProgressoTotal(QStringLiteral("Carregando parcelas de saída..."));
  struct Integrada {
    qint64 chave, lctoFis;
    QString parcela;
  };
  std::map<QString, Integrada> integradas;
  {
    // Up to the end of the last date's month, the window the receivables were integrated in.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select DS.CHAVEDUPLICATASAI, DS.CHAVELCTOFISSAI, DS.NUMERODUPLICATASAI,"
                       " max(DSP.NUMEROPARCELA) from DUPLICATASAI DS join DUPLICATASAIPARCELA DSP on"
                       " DSP.CODIGOEMPRESA = DS.CODIGOEMPRESA and DSP.CODIGOESTAB = DS.CODIGOESTAB and"
                       " DSP.CHAVEDUPLICATASAI = DS.CHAVEDUPLICATASAI where DS.CODIGOEMPRESA = ? and DS.CODIGOESTAB"
                       " = ? and DS.DATALCTOFIS <= ? and DS.SERIEDUPLICATASAI is null and DS.ORIGEMDADO = 3 group by"
                       " DS.CHAVEDUPLICATASAI, DS.CHAVELCTOFISSAI, DS.NUMERODUPLICATASAI"),
        {FEmpresa, FEstab, FimDoMes()});
    while (q.next())
      integradas[q.value(2).toString()] = {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(3).toString()};
  }
  pr.IncProgressoTotal(QStringLiteral("Montando lista de duplicatas de Recebimentos..."));
  std::vector<Pagamento> lista, clientes;
  for (const Linha& l : linhas) {
    const QString doc = S(l.r, "NUMERODCTOCR");
    Pagamento base;
    base.seq = I(l.r, "SEQCR");
    base.data = D(l.r, "DATARCTOCR");
    base.tarifa = V(l.r, "VALORTARIFA");
    base.pago = V(l.r, "VALORRCTOCR") - V(l.r, "VALORDEVOLVER");
    base.juros = V(l.r, "JURORCTOCR");
    base.multa = V(l.r, "MULTARCTOCR");
    base.desconto = V(l.r, "DESCONTORCTOCR");

    Pagamento p = base;
    p.empresa = I(l.r, "CODIGOEMPRESA");
    p.estab = I(l.r, "CODIGOESTAB");
    p.pessoa = I(l.r, "CODIGOPESSOA");
    p.numero = Alinhar(doc);
    if (const auto it = integradas.find(p.numero); it == integradas.end()) {
      Aviso(Vdconsts::text("ZuliSDupRecebimentoSemConta", doc.trimmed(), doc.trimmed(), S(l.r, "CODIGOCLIENTE")));
    } else if (it->second.parcela.toInt() >= 2) {
      Aviso(Vdconsts::text("ZuliSDupMultiplasParcelas", QString::number(it->second.chave)));
    } else {
      p.chaveDuplicata = it->second.chave;
      p.parcela = it->second.parcela;
      p.chaveLctoFisSai = it->second.lctoFis;
      p.valorParcela = V(l.r, "VALORCR");
      p.bruto = doc.contains(u'-') ? p.valorParcela : V(l.r, "VALORBRUTONOTA");
      lista.push_back(p);
    }

    const int empresaCli = I(l.r, "CODIGOEMPRESAPESSOAFIN"), estabCli = I(l.r, "CODIGOESTABPESSOAFIN");
    const int escritorio = I(l.r, "CODIGOPESSOAESCRIT");
    if (empresaCli != 0 && estabCli != 0 && escritorio != 0) {
      Pagamento c = base;
      c.empresa = empresaCli;
      c.estab = estabCli;
      c.pessoa = escritorio;
      c.numero = Alinhar(doc);
      c.parcela = I(l.r, "FORMADUPLICATAPARCELA") == 2 ? QStringLiteral("A") : QStringLiteral("01");
      if (const auto it = FParcelasEnt.find({c.empresa, c.estab, c.pessoa, doc.trimmed(), c.parcela});
          it != FParcelasEnt.end()) {
        c.chaveDuplicata = it->second;
        clientes.push_back(c);
      } else {
        Aviso(
            Vdconsts::text("ZuliSDupRecebimentoSemEntrada", doc.trimmed(), doc.trimmed(), QString::number(empresaCli)));
      }
    }
  }
  int total = 0;
  if (!linhas.empty()) {
    if (!lista.empty()) {
      pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Recebimentos..."));
      ValidarLancamentosManuaisSaiPgto(lista);
    }
    total += static_cast<int>(lista.size());
    pr.ConfigurarProgressoTotal(1, total, {});
    std::vector<Pagamento> retidos;
    for (const Pagamento& p : lista) {
      pr.IncProgressoTotal(QStringLiteral("Gerando baixa duplicata de conta receber: ") + p.numero);
      GerarRecebimento(p);
      if (p.chaveLctoFisSai > 0) retidos.push_back(p);
    }
    GerarRecebimentosRetidos(retidos);
    if (!clientes.empty()) {
      pr.IncProgressoTotal(QStringLiteral("Validando duplicatas com lançamentos manuais de Contas Recebidas..."));
      ValidarLancamentosManuaisEntPgto(clientes, QStringLiteral("Recebidas"));
      for (const Pagamento& c : clientes) {
        pr.IncProgressoTotal(QStringLiteral("Gerando duplicata para conta Recebida: ") + c.numero);
        GerarPagamentoEnt(c);
      }
      total += static_cast<int>(clientes.size());
    }
    GravarComandos(QStringLiteral("Recebimentos"));
  }
  Resumo(total, QStringLiteral(" Recebimentos integradas com sucesso."),
         QStringLiteral("Não há Recebimentos para integração."));
}

static const ClassRegistrar registro({
    .name = "TZuliDpIntegrarDuplicatas",
    .kind = "DP",
    .create = fabrica<TZuliDpIntegrarDuplicatas>,
    .menus = {{.category = zuli::menu::Arquivos110,
               .caption = "Integrar Duplicatas Pagar / Receber",
               .index = 2,
               .modules = {Modulo::Zuli}}},
});
