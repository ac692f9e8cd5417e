#include <platform/finance/faturamento.h>

#include <QSqlQuery>

using platform::Decimal;

namespace kux {

namespace {

const char* const kSiglas[QuantidadeImpostosRetidos] = {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS"};

}  // namespace

QString NomeImpostoRetido(TImpostoRetido imposto) { return QLatin1String(kSiglas[static_cast<int>(imposto)]); }

std::optional<TnServicoNota> TnServicoNotaDAO::PegarServicoNotaByContaReceber(int codigoEscrit,
                                                                              const QString& numeroDctoCR) const {
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select SERIENS, NUMERONS from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR = ?"
                     " and NUMERONS is not null"),
      {codigoEscrit, numeroDctoCR});
  if (!q.next()) return std::nullopt;
  return PegarServicoNota(codigoEscrit, q.value(0).toString().trimmed(), q.value(1).toInt());
}

std::optional<TnServicoNota> TnServicoNotaDAO::PegarServicoNota(int codigoEscrit, const QString& serie,
                                                                int numero) const {
  TnServicoNota n;
  {
    QSqlQuery q = FConexao.ExecuteQuery(
        // The ISS the client withheld, not the invoice's whole ISS.
        QStringLiteral("select CODIGOCLIENTE, VALORBRUTO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS,"
                       " VALORISSRETIDO, VALORINSS from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = ? and"
                       " NUMERONS = ?"),
        {codigoEscrit, serie, numero});
    if (!q.next()) return std::nullopt;
    n.CodigoEscrit = codigoEscrit;
    n.SerieNS = serie;
    n.NumeroNS = numero;
    n.CodigoCliente = q.value(0).toInt();
    n.ValorTotal = Decimal::fromVariant(q.value(1));
    for (int i = 0; i < QuantidadeImpostosRetidos; ++i)
      n.Impostos[static_cast<size_t>(i)] = Decimal::fromVariant(q.value(2 + i));
  }
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select I.SEQSERVNOTAITEM, I.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, S.CODIGOCAIXAPLANO,"
                     " C.DESCRCONTA, S.TIPOSERVICO, I.VALORTOTALSERVNOTAITEM from SERVICONOTAITEM I"
                     " join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT"
                     " left join KUXCONTA C on C.CODIGOCONTA = S.CODIGOCAIXAPLANO"
                     " where I.CODIGOESCRIT = ? and I.SERIENS = ? and I.NUMERONS = ? order by I.SEQSERVNOTAITEM"),
      {codigoEscrit, serie, numero});
  while (q.next()) {
    TnServicoNotaItem it;
    it.Sequencia = q.value(0).toInt();
    it.CodigoServicoEscrit = q.value(1).toInt();
    it.NomeServico = q.value(2).toString();
    it.CodigoConta = q.value(3).toInt();
    it.DescrConta = q.value(4).toString();
    it.Sinal = q.value(5).toInt();
    it.Valor = Decimal::fromVariant(q.value(6));
    n.Itens << it;
  }
  return n;
}

TnCfgEscritorio TnCfgEscritorioDAO::PegarCfgEscritorioByEscritorio(int codigoEscrit) const {
  TnCfgEscritorio cfg;
  cfg.CodigoEscrit = codigoEscrit;
  QString colunas = QStringLiteral(
      "CF.CODIGOHISTCTBCLIENTERECEB, CF.COMPLHISTCTBCLIENTERECEB,"
      " CF.CODIGOSERVICOESCRITTROCO, ST.CODIGOCAIXAPLANO");
  QString juncoes =
      QStringLiteral(" left join SERVICOESCRIT ST on ST.CODIGOSERVICOESCRIT = CF.CODIGOSERVICOESCRITTROCO");
  for (int i = 0; i < QuantidadeImpostosRetidos; ++i) {
    const QString sigla = QLatin1String(kSiglas[i]);
    colunas += QStringLiteral(", CF.CODIGOCONTA%1, C%1.DESCRCONTA, CF.CODIGOHIST%1").arg(sigla);
    juncoes += QStringLiteral(" left join KUXCONTA C%1 on C%1.CODIGOCONTA = CF.CODIGOCONTA%1").arg(sigla);
  }
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select %1 from CFGESCRITORIO CF%2 where CF.CODIGOESCRIT = ?").arg(colunas, juncoes),
      {codigoEscrit});
  if (!q.next()) return cfg;
  cfg.CodigoHistRecebimento = q.value(0).toInt();
  cfg.ComplHistRecebimento = q.value(1).toString();
  cfg.CodigoServicoTroco = q.value(2).toInt();
  cfg.CodigoContaServicoTroco = q.value(3).toInt();
  for (int i = 0; i < QuantidadeImpostosRetidos; ++i) {
    auto& imp = cfg.Impostos[static_cast<size_t>(i)];
    imp.CodigoConta = q.value(4 + 3 * i).toInt();
    imp.DescrConta = q.value(5 + 3 * i).toString();
    imp.CodigoHist = q.value(6 + 3 * i).toInt();
  }
  return cfg;
}

}  // namespace kux
