#include "KuxContabilizacaoKux.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/finance/contabil.h>
#include <platform/regra_calculo.h>
#include <platform/schema.h>

#include <QDir>
#include <QFileInfo>
#include <map>

using namespace platform;

namespace kux {

namespace {

constexpr int OrigemInformar = 0, OrigemPropriaConta = 6;
// The person's role of origins 1 to 5, as the specific chart keeps its accounts.
const char PapelOrigem[] = {0, 'C', 'F', 'A', 'I', 'P'};
const char* const NomeOrigem[] = {"Informar",  "Cliente",      "Fornecedor",   "Angariador",
                                  "Inquilino", "Proprietário", "Própria Conta"};
// Kinds of use of an account's table.
constexpr int TipoTabelaPagar = 1;
constexpr int TipoTabelaReceber = 0;

const std::pair<int, const char*> Fontes[] = {{0, "Conta Receber"}, {1, "Conta Pagar"},    {2, "Recebimento"},
                                              {3, "Pagamento"},     {4, "Movimentação"},   {5, "Faturamento"},
                                              {6, "Vendas"},        {7, "Empreendimento"}, {8, "Nota Entrada"}};

struct Regra {
  int origem = 0;
  int natureza = 1;
  qint64 conta = 0;
  int historico = 0;
  QString complemento;
  QString formula;
};

// One document's values: what its rules' formulas and history tokens read.
struct Documento {
  TnGerarContabilizacao tipo{};
  int codigo = 0;
  QDate data;
  int pessoa = 0;
  QString nomePessoa;
  QHash<QString, QString> marcas;
};

class TnContabilizacaoMinima : public TnContabilizacaoKux {
 public:
  using TnContabilizacaoKux::TnContabilizacaoKux;

  bool GeraFonte(int fonte) const override { return fonte >= 0 && fonte <= 4; }

  void Executar() override {
    switch (static_cast<TnTipoContabilizacao>(FParametros.tipo)) {
      case TnTipoContabilizacao::tcGeracao:
        Gerar();
        break;
      case TnTipoContabilizacao::tcExportacao:
        Exportar();
        break;
      case TnTipoContabilizacao::tcIntegracao:
        Integrar();
        break;
      default:
        throw Error(QStringLiteral("Tipo de contabilização inválido: %1.").arg(FParametros.tipo));
    }
  }

 private:
  TnDMConexao& con() { return nDMConexao(); }

  // The period's values, and the one document when the generation is limited to it.
  QVariantList Binds(QVariantList binds) const {
    if (FParametros.documento > 0) binds << FParametros.documento;
    return binds;
  }

  void LerEscritorio() {
    QSqlQuery q =
        con().ExecuteQuery(QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESCRITORIO where CODIGOESCRIT = ?"),
                           {FParametros.escritorio});
    if (q.next()) {
      FEmpresa = q.value(0).toInt();
      FEstab = q.value(1).toInt();
    }
  }

  // The accounting account a chart account posts to by itself ("Própria Conta").
  qint64 ContaCtbDaConta(int conta) {
    auto it = FContasCtb.find(conta);
    if (it != FContasCtb.end()) return it->second;
    const qint64 ctb = nDMSQLDataSet()
                           .PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("CONTACTB"),
                                            QStringLiteral("CODIGOCONTA = ?"), {conta})
                           .toLongLong();
    FContasCtb.emplace(conta, ctb);
    return ctb;
  }

  // A line's cost-centre shares: those typed on the cash entry, as shares of
  // its value, or else the account's own.
  std::vector<TRateioLancamento> Rateios(int conta, int caixa, const Decimal& valorLinha) {
    std::vector<TRateioLancamento> r;
    if (caixa > 0 && !valorLinha.isZero()) {
      auto q = con().ExecuteQueryView(
          QStringLiteral("select CODIGOCENTROCUSTO, VALORCUSTO from KUXCAIXACUSTO where CODIGOESCRIT = ? and"
                         " CODIGOCAIXA = ? order by CODIGOCENTROCUSTO"),
          {FParametros.escritorio, caixa});
      Decimal soma, somaPct;
      for (q->first(); !q->eof(); q->next()) {
        const Decimal v = Decimal::fromVariant(q->field(1).value()).abs();
        soma += v;
        const Decimal pct = (v * Decimal(100)).divide(valorLinha.abs(), 2, Rounding::HalfAwayFromZero);
        somaPct += pct;
        r.push_back({0, q->field(0).value().toLongLong(), pct});
      }
      // Shares that cover the whole line end at 100%, so the last one takes what rounding left.
      if (!r.empty() && soma == valorLinha.abs()) r.back().percentual += Decimal(100) - somaPct;
      if (!r.empty()) return r;
    }
    auto it = FRateiosConta.find(conta);
    if (it != FRateiosConta.end()) return it->second;
    auto q = con().ExecuteQueryView(QStringLiteral("select CODIGOCENTROCUSTO, PERCENTUALCC from KUXCONTACUSTO where"
                                                   " CODIGOCONTA = ? order by CODIGOCENTROCUSTO"),
                                    {conta});
    for (q->first(); !q->eof(); q->next())
      r.push_back({0, q->field(0).value().toLongLong(), Decimal::fromVariant(q->field(1).value())});
    return FRateiosConta.emplace(conta, std::move(r)).first->second;
  }

  const std::vector<Regra>& Regras(int conta, int tipo) {
    const auto chave = std::make_pair(conta, tipo);
    auto it = FRegras.find(chave);
    if (it != FRegras.end()) return it->second;
    std::vector<Regra> regras;
    auto q = con().ExecuteQueryView(
        QStringLiteral("select R.ORIGEMCONTACTB, R.NATUREZAREGRA, R.CONTACTB, R.CODIGOHISTORICO, R.COMPLEMENTOHIST,"
                       " R.REGRAVALOR from KUXCONTATABELACTB V join TABELACTBREGRA R on R.CODIGOTABELACTB ="
                       " V.CODIGOTABELACTB where V.CODIGOCONTA = ? and V.TIPOCONTACTB = ? order by R.CODIGOREGRA"),
        {conta, tipo});
    for (q->first(); !q->eof(); q->next())
      regras.push_back({static_cast<int>(q->field(0).asInteger()), static_cast<int>(q->field(1).asInteger()),
                        q->field(2).value().toLongLong(), static_cast<int>(q->field(3).asInteger()),
                        q->field(4).asString().trimmed(), q->field(5).asString()});
    return FRegras.emplace(chave, std::move(regras)).first->second;
  }

  QString Historico(int codigo, const QString& complemento, const Documento& doc) {
    QString base = FHistoricos.value(codigo);
    if (!FHistoricos.contains(codigo)) {
      base = nDMSQLDataSet()
                 .PegarValorCampo(QStringLiteral("KUXHISTORICO"), QStringLiteral("DESCRHISTCTB"),
                                  QStringLiteral("CODIGOHISTCTB = ?"), {codigo})
                 .toString()
                 .trimmed();
      FHistoricos.insert(codigo, base);
    }
    QString texto = complemento;
    for (auto it = doc.marcas.begin(); it != doc.marcas.end(); ++it)
      texto.replace(QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value(), Qt::CaseInsensitive);
    return (base + QLatin1Char(' ') + texto).trimmed();
  }

  // The postings of one account's line of a document by its table's rules;
  // the line's cost-centre shares go with those on the line's own side
  // (MovDebito or MovCredito).
  void Aplicar(TGrupoLancamento& grupo, const Documento& doc, int conta, int tipoTabela,
               const QHash<QString, Decimal>& valores, const std::vector<TRateioLancamento>& rateios, int lado) {
    for (const Regra& r : Regras(conta, tipoTabela)) {
      qint64 contaCtb = 0;
      if (r.origem == OrigemInformar)
        contaCtb = r.conta;
      else if (r.origem == OrigemPropriaConta)
        contaCtb = ContaCtbDaConta(conta);
      else if (r.origem > 0 && r.origem < OrigemPropriaConta && doc.pessoa > 0 && FEmpresa > 0)
        contaCtb = GerarNovaContaCtbParaPessoa(FEmpresa, doc.pessoa, QLatin1Char(PapelOrigem[r.origem]));
      if (contaCtb == 0) {
        const bool conhecida = r.origem >= 0 && r.origem <= OrigemPropriaConta;
        Mensagem(TnTipoMensagem::ntMsgAviso,
                 QStringLiteral("%1 %2: regra sem conta contábil para a origem %3 da conta %4.")
                     .arg(NomeFonteContab(static_cast<int>(doc.tipo)))
                     .arg(doc.codigo)
                     .arg(conhecida ? QString::fromUtf8(NomeOrigem[r.origem]) : QString::number(r.origem))
                     .arg(conta),
                 true);
        continue;
      }
      Decimal valor;
      try {
        valor = FCalculo.Calcular(r.formula, valores);
      } catch (const Error& e) {
        Mensagem(TnTipoMensagem::ntMsgErro,
                 QStringLiteral("%1 %2: %3")
                     .arg(NomeFonteContab(static_cast<int>(doc.tipo)))
                     .arg(doc.codigo)
                     .arg(e.mensagem()),
                 true);
        continue;
      }
      if (valor.isZero()) continue;
      TLancamentoContab l;
      l.escritorio = FParametros.escritorio;
      l.empresa = FEmpresa;
      l.estab = FEstab;
      l.data = doc.data;
      l.tipo = doc.tipo;
      l.chaveOrigem = ChaveOrigemContab(doc.data, doc.tipo);
      l.codigoHist = r.historico;
      l.historico = Historico(r.historico, r.complemento, doc);
      l.valor = valor.abs();
      const bool debito = (r.natureza == 1) == (valor.sign() > 0);
      (debito ? l.contaDebito : l.contaCredito) = contaCtb;
      l.codigoAcerto = doc.codigo;
      l.numeroDcto = QStringLiteral("%1 %2").arg(Sigla(doc.tipo)).arg(doc.codigo);
      if ((debito ? MovDebito : MovCredito) == lado) l.rateios = rateios;
      grupo.Adicionar(l);
    }
  }

  static QString Sigla(TnGerarContabilizacao t) {
    switch (t) {
      case TnGerarContabilizacao::gcContaPagar:
        return QStringLiteral("CP");
      case TnGerarContabilizacao::gcContaReceber:
        return QStringLiteral("CR");
      case TnGerarContabilizacao::gcRecebimento:
        return QStringLiteral("RE");
      case TnGerarContabilizacao::gcPagamento:
        return QStringLiteral("PG");
      default:
        return QStringLiteral("MV");
    }
  }

  void Gerar() {
    LerEscritorio();
    FCalculo.RegistrarKUX();
    TGrupoLancamento grupo;
    for (int fonte : FParametros.fontes) {
      const auto tipo = static_cast<TnGerarContabilizacao>(fonte);
      if (tipo == TnGerarContabilizacao::gcContaPagar)
        GerarPagar(grupo);
      else if (tipo == TnGerarContabilizacao::gcContaReceber)
        GerarReceber(grupo);
      else if (fonte >= 2 && fonte <= 4)
        GerarTransacoes(grupo, tipo);
      else
        Mensagem(TnTipoMensagem::ntMsgAviso,
                 QStringLiteral("%1: origem não contabilizada por este módulo.").arg(NomeFonteContab(fonte)));
    }
    MessageList recusas;
    grupo.GerarPartidasDobradas(&recusas);
    for (const auto& n : recusas.roots()) Mensagem(static_cast<TnTipoMensagem>(n->kind), n->text, true);
    const int gravados = Gravar(grupo.Documentos());
    Mensagem(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 lançamentos contábeis gerados de %2 documentos.")
                                                  .arg(gravados)
                                                  .arg(grupo.Documentos().size()));
  }

  // A titles header the engine posts by its account's table, not posted yet.
  struct CabecalhoTitulos {
    TnGerarContabilizacao tipo;
    const char* tabela;   // "KUXCONTAPAGARCAB"
    const char* vinculo;  // its link rows to the entries
    const char* codigo;   // its key column after the office
    const char* sufixo;   // of its date and value columns: "PAGCAB"
    const char* pessoa;   // the join that names the person as P.NOME
    int tipoTabela;
    int lado;  // the side of the header's own account
  };

  void GerarCabecalhos(TGrupoLancamento& grupo, const CabecalhoTitulos& c) {
    if (!TabelaExiste(con(), QLatin1String(c.vinculo))) return;
    auto q = con().ExecuteQueryView(
        QStringLiteral("select H.%1, H.DATALANCAMENTO%2, H.CODIGOCONTA, H.VALOR%2, H.CODIGOPESSOAFIN, P.NOME,"
                       " H.NUMERONF, H.SERIENF, H.ESPECIENF, H.HISTORICOCAIXACAB from %3 H %4"
                       " where H.CODIGOESCRIT = ? and H.DATALANCAMENTO%2 between ? and ?"
                       " and not exists (select 1 from %5 L where L.CODIGOESCRIT = H.CODIGOESCRIT and L.%1 = H.%1)"
                       "%6 order by H.%1")
            .arg(QLatin1String(c.codigo), QLatin1String(c.sufixo), QLatin1String(c.tabela), QLatin1String(c.pessoa),
                 QLatin1String(c.vinculo),
                 FParametros.documento > 0 ? QStringLiteral(" and H.%1 = ?").arg(QLatin1String(c.codigo)) : QString()),
        Binds({FParametros.escritorio, FParametros.inicio, FParametros.fim}));
    for (q->first(); !q->eof(); q->next()) {
      Documento d{c.tipo,
                  static_cast<int>(q->field(0).asInteger()),
                  q->field(1).value().toDate(),
                  static_cast<int>(q->field(4).asInteger()),
                  q->field(5).asString().trimmed(),
                  {}};
      d.marcas = {{"NumNF", q->field(6).asString()},
                  {"SerNF", q->field(7).asString().trimmed()},
                  {"EspNF", q->field(8).asString().trimmed()},
                  {"HistFin", q->field(9).asString().trimmed()},
                  {"NomePessoa", d.nomePessoa},
                  {"DataNF", d.data.toString("dd/MM/yyyy")}};
      const int conta = q->field(2).asInteger();
      Aplicar(grupo, d, conta, c.tipoTabela, {{"VALOR", Decimal::fromVariant(q->field(3).value())}},
              Rateios(conta, 0, Decimal()), c.lado);
    }
  }

  // A payable's account is its expense, on the debit side.
  void GerarPagar(TGrupoLancamento& grupo) {
    GerarCabecalhos(grupo, {TnGerarContabilizacao::gcContaPagar, "KUXCONTAPAGARCAB", "KUXCONTAPAGARCABCTB",
                            "CODIGOPAGARCAB", "PAGCAB",
                            "left join (select CODIGOPESSOA, NOMEPESSOA as NOME from PESSOA) P"
                            " on P.CODIGOPESSOA = H.CODIGOPESSOAFIN",
                            TipoTabelaPagar, MovDebito});
  }

  // The general module's receivable header: its revenue, on the credit side.
  void GerarReceber(TGrupoLancamento& grupo) {
    GerarCabecalhos(
        grupo, {TnGerarContabilizacao::gcContaReceber, "KUXCONTARECEBERCAB", "KUXCONTARECEBERCABCTB",
                "CODIGORECEBERCAB", "RECCAB", "left join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = H.CODIGOPESSOAFIN",
                TipoTabelaReceber, MovCredito});
  }

  void GerarTransacoes(TGrupoLancamento& grupo, TnGerarContabilizacao tipo) {
    const int finalidade = static_cast<int>(tipo) - 1;  // 2 receipts -> 1, 3 -> 2, 4 -> 3
    const QString tipos =
        tipo == TnGerarContabilizacao::gcTransferencia ? QStringLiteral("1, 2, 4, 5, 6, 8") : QStringLiteral("1, 7");
    auto q = con().ExecuteQueryView(
        QStringLiteral(
            "select A.CODIGOACERTO, A.DATAACERTO, X.CODIGOCONTA, X.VALORCAIXA, X.VALORJURO, X.VALORMULTA,"
            " X.VALORDESCONTO, X.VALORTARIFA, coalesce(CP.CODIGOPESSOAFIN, CR.CODIGOPESSOAFIN), P.NOMEPESSOA,"
            " C.HISTORICOCAIXA, X.TIPOMOVCAIXA, X.CODIGOCAIXA from KUXACERTO A join KUXACERTOCX X on X.CODIGOESCRIT = "
            "A.CODIGOESCRIT "
            "and"
            " X.CODIGOACERTO = A.CODIGOACERTO join KUXCAIXA C on C.CODIGOESCRIT = X.CODIGOESCRIT and"
            " C.CODIGOCAIXA = X.CODIGOCAIXA"
            " left join KUXCONTAPAGARCAB CP on CP.CODIGOESCRIT = X.CODIGOESCRIT and CP.CODIGOPAGARCAB = "
            "X.CODIGOPAGARCAB"
            " left join KUXCONTARECEBERCAB CR on CR.CODIGOESCRIT = X.CODIGOESCRIT and"
            " CR.CODIGORECEBERCAB = X.CODIGORECEBERCAB"
            " left join PESSOA P on P.CODIGOPESSOA = coalesce(CP.CODIGOPESSOAFIN, CR.CODIGOPESSOAFIN)"
            " where A.CODIGOESCRIT = ? and A.FINALIDADEACERTO = ? and A.TIPOACERTO in (%1) and A.DATAACERTO"
            " between ? and ? and not exists (select 1 from KUXACERTOCTB L where L.CODIGOESCRIT = A.CODIGOESCRIT"
            " and L.CODIGOACERTO = A.CODIGOACERTO)%2 order by A.CODIGOACERTO, X.CODIGOCAIXA")
            .arg(tipos, FParametros.documento > 0 ? QStringLiteral(" and A.CODIGOACERTO = ?") : QString()),
        Binds({FParametros.escritorio, finalidade, FParametros.inicio, FParametros.fim}));
    for (q->first(); !q->eof(); q->next()) {
      Documento d{tipo,
                  static_cast<int>(q->field(0).asInteger()),
                  q->field(1).value().toDate(),
                  static_cast<int>(q->field(8).asInteger()),
                  q->field(9).asString().trimmed(),
                  {}};
      d.marcas = {{"HistFin", q->field(10).asString().trimmed()},
                  {"NomePessoa", d.nomePessoa},
                  {"DataPgto", d.data.toString("dd/MM/yyyy")}};
      // Table kinds 2 to 4 follow the source codes of receipts, payments and transfers.
      const int conta = q->field(2).asInteger();
      const Decimal valor = Decimal::fromVariant(q->field(3).value());
      Aplicar(grupo, d, conta, static_cast<int>(tipo),
              {{"VALOR", Decimal::fromVariant(q->field(3).value())},
               {"VALORNOMINAL", Decimal::fromVariant(q->field(3).value())},
               {"JURO", Decimal::fromVariant(q->field(4).value())},
               {"MULTA", Decimal::fromVariant(q->field(5).value())},
               {"DESCONTO", Decimal::fromVariant(q->field(6).value())},
               {"TARIFA", Decimal::fromVariant(q->field(7).value())},
               {"MOV", Decimal(q->field(11).asInteger())}},
              Rateios(conta, q->field(12).asInteger(), valor), q->field(11).asInteger());
    }
  }

  int Gravar(const std::vector<TDocumentoContab>& documentos) {
    TransactionGuard guarda(con());
    int n = 0;
    for (const TDocumentoContab& doc : documentos) n += static_cast<int>(doc.partidas.size());
    if (n == 0) return 0;
    QSqlQuery g = con().ExecuteQuery(QStringLiteral("select gen_id(GEN_KUXLCTOCTB, %1) from RDB$DATABASE").arg(n));
    if (!g.next()) throw Error(QStringLiteral("Gerador GEN_KUXLCTOCTB indisponível."));
    qint64 chave = g.value(0).toLongLong() - n + 1;
    for (const TDocumentoContab& doc : documentos)
      for (const TPartidaContab& p : doc.partidas) {
        const TLancamentoContab& d = doc.lancamentos[p.debito];
        const TLancamentoContab& c = doc.lancamentos[p.credito];
        const TLancamentoContab& h = doc.LancamentoHistorico(p);
        con().ExecuteDirect(
            QStringLiteral("insert into KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB,"
                           " CODIGOORIGLCTOCTB, CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB, CONTADEBITO,"
                           " CONTACREDITO, VALORLCTOCTB, CODIGOHISTCTB, HISTORICOLCTOCTB)"
                           " values (?, ?, ?, ?, 'FN', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {chave, d.escritorio, d.empresa, d.estab, d.chaveOrigem, static_cast<int>(d.tipo), d.numeroDcto, d.data,
             d.contaDebito, c.contaCredito, p.valor.toVariant(), h.codigoHist, h.historico.left(300)});
        int seq = 0;
        GravarRateiosContab(chave, seq, QLatin1Char('D'), d, p.valor);
        GravarRateiosContab(chave, seq, QLatin1Char('C'), c, p.valor);
        if (d.tipo == TnGerarContabilizacao::gcContaPagar)
          con().ExecuteDirect(QStringLiteral("insert into KUXCONTAPAGARCABCTB (CODIGOESCRIT, CODIGOPAGARCAB,"
                                             " KUXCHAVELCTOCTB) values (?, ?, ?)"),
                              {d.escritorio, d.codigoAcerto, chave});
        else if (d.tipo == TnGerarContabilizacao::gcContaReceber)
          con().ExecuteDirect(QStringLiteral("insert into KUXCONTARECEBERCABCTB (CODIGOESCRIT, CODIGORECEBERCAB,"
                                             " KUXCHAVELCTOCTB) values (?, ?, ?)"),
                              {d.escritorio, d.codigoAcerto, chave});
        else
          con().ExecuteDirect(QStringLiteral("insert into KUXACERTOCTB (CODIGOESCRIT, CODIGOACERTO, KUXCHAVELCTOCTB)"
                                             " values (?, ?, ?)"),
                              {d.escritorio, d.codigoAcerto, chave});
        ++chave;
      }
    guarda.commit();
    return n;
  }

  // The generated entries of the chosen sources in the period, each as one pair.
  std::vector<TDocumentoContab> Gerados() {
    std::vector<TDocumentoContab> docs;
    for (int fonte : FParametros.fontes) {
      QString vinculo;
      QString condicao;
      if (fonte == 1) {
        vinculo = QStringLiteral("KUXCONTAPAGARCABCTB");
      } else if (fonte >= 2 && fonte <= 4) {
        vinculo = QStringLiteral("KUXACERTOCTB");
        condicao = QStringLiteral(
                       " and exists (select 1 from KUXACERTO A where A.CODIGOESCRIT = V.CODIGOESCRIT and"
                       " A.CODIGOACERTO = V.CODIGOACERTO and A.FINALIDADEACERTO = %1)")
                       .arg(fonte - 1);
      } else if (fonte == 0) {
        // The finance module's receivables and the general module's headers.
        QStringList partes;
        for (const char* t : {"CONTARECEBERCTB", "KUXCONTARECEBERCABCTB"})
          if (TabelaExiste(con(), QLatin1String(t)))
            partes << QStringLiteral("select CODIGOESCRIT, KUXCHAVELCTOCTB from %1").arg(QLatin1String(t));
        if (partes.isEmpty()) continue;
        vinculo = QLatin1Char('(') + partes.join(QStringLiteral(" union all ")) + QLatin1Char(')');
      } else if (fonte == 5) {
        vinculo = QStringLiteral("SERVICONOTACTB");
      } else {
        continue;
      }
      if (!vinculo.startsWith(QLatin1Char('(')) && !TabelaExiste(con(), vinculo)) continue;
      auto q = con().ExecuteQueryView(
          QStringLiteral("select L.DATALCTOCTB, L.CONTADEBITO, L.CONTACREDITO, L.VALORLCTOCTB, L.CODIGOHISTCTB,"
                         " L.HISTORICOLCTOCTB, L.CHAVEORIGEM, L.DOCUMENTOLCTOCTB, L.CODIGOEMPRESA, L.CODIGOESTAB,"
                         " L.INSCFEDERAL from KUXLCTOCTB L where L.CODIGOESCRIT = ? and L.DATALCTOCTB between ? and ?"
                         " and exists (select 1 from %1 V where V.CODIGOESCRIT = L.CODIGOESCRIT and"
                         " V.KUXCHAVELCTOCTB = L.KUXCHAVELCTOCTB%2) order by L.KUXCHAVELCTOCTB")
              .arg(vinculo, condicao),
          {FParametros.escritorio, FParametros.inicio, FParametros.fim});
      for (q->first(); !q->eof(); q->next()) {
        TLancamentoContab d;
        d.escritorio = FParametros.escritorio;
        d.data = q->field(0).value().toDate();
        d.valor = Decimal::fromVariant(q->field(3).value());
        d.codigoHist = q->field(4).asInteger();
        d.historico = q->field(5).asString();
        d.chaveOrigem = q->field(6).asString();
        d.numeroDcto = q->field(7).asString();
        d.empresa = q->field(8).asInteger();
        d.estab = q->field(9).asInteger();
        d.inscFederal = FInscFederal ? q->field(10).asString() : QString();
        d.tipo = static_cast<TnGerarContabilizacao>(fonte);
        TLancamentoContab c = d;
        d.contaDebito = q->field(1).value().toLongLong();
        c.contaCredito = q->field(2).value().toLongLong();
        TDocumentoContab doc;
        doc.lancamentos = {d, c};
        doc.partidas = {{0, 1, d.valor}};
        docs.push_back(std::move(doc));
      }
    }
    return docs;
  }

  void Exportar() {
    if (FParametros.arquivo.trimmed().isEmpty())
      throw Error(QStringLiteral("Informe o arquivo de destino da exportação contábil."));
    const QString caminho = QFileInfo(FParametros.arquivo.trimmed()).absoluteFilePath();
    TnDestinoContabImport arquivo(caminho, FInscFederal);
    arquivo.Gravar(Gerados());
    FArquivoGerado = caminho;
    Mensagem(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Arquivo gerado: %1 (%2 lançamentos).")
                                                  .arg(QDir::toNativeSeparators(caminho))
                                                  .arg(arquivo.Linhas()));
  }

  void Integrar() {
    LerEscritorio();
    if (FEmpresa == 0) throw Error(QStringLiteral("O escritório selecionado não possuí uma empresa vinculada"));
    TEscopoIntegracao escopo{FEmpresa, FEstab, FParametros.inicio, FParametros.fim, {}};
    for (int f : FParametros.fontes) escopo.tipos << static_cast<TnGerarContabilizacao>(f);
    TnDestinoContabIntegra integra(escopo);
    integra.SetExcluirAnteriores(true);
    integra.Gravar(Gerados());
    Mensagem(TnTipoMensagem::ntMsgInformacao,
             QStringLiteral("Integração contábil: %1 lançamentos gravados, %2 excluídos.")
                 .arg(integra.Gravados())
                 .arg(integra.Excluidos()));
  }

  int FEmpresa = 0;
  int FEstab = 0;
  TnDMRegraBaseCalculo FCalculo;
  std::map<std::pair<int, int>, std::vector<Regra>> FRegras;
  std::map<int, qint64> FContasCtb;
  std::map<int, std::vector<TRateioLancamento>> FRateiosConta;
  QHash<int, QString> FHistoricos;
};

TnFactoryContabilizacaoKux::Fabrica& Instalada() {
  static TnFactoryContabilizacaoKux::Fabrica f;
  return f;
}

}  // namespace

std::unique_ptr<TnContabilizacaoKux> TnFactoryContabilizacaoKux::NovaContabilizacao(const QDate& inicio,
                                                                                    const QDate& fim, int escritorio,
                                                                                    int tipo, const QList<int>& fontes,
                                                                                    const QString& arquivo, int opcao) {
  const TParametrosContab p{inicio, fim, escritorio, tipo, fontes, arquivo, opcao};
  if (Instalada()) return Instalada()(p);
  return std::make_unique<TnContabilizacaoMinima>(p);
}

TnFactoryContabilizacaoKux::Fabrica TnFactoryContabilizacaoKux::Instalar(Fabrica fabrica) {
  Fabrica anterior = std::move(Instalada());
  Instalada() = std::move(fabrica);
  return anterior;
}

QString NomeFonteContab(int codigo) {
  for (const auto& [c, nome] : Fontes)
    if (c == codigo) return QString::fromUtf8(nome);
  return QString::number(codigo);
}

QList<int> CodigosContab(const QString& texto) {
  QList<int> r;
  for (const QString& s : texto.trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts)) r << s.trimmed().toInt();
  return r;
}

}  // namespace kux
