#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/finance/titles.h>

namespace kux {

using namespace platform;

std::vector<Decimal> DividirEmParcelas(const Decimal& total, int parcelas) {
  std::vector<Decimal> saida;
  if (parcelas <= 0) return saida;
  const Decimal parte = total.divide(Decimal(parcelas), 2, Rounding::HalfAwayFromZero);
  Decimal soma;
  for (int i = 0; i < parcelas - 1; ++i) {
    saida.push_back(parte);
    soma += parte;
  }
  saida.push_back(total - soma);
  return saida;
}

// Payables (2) and receivables (1) differ only in their names.
static QString nomes(int tipo, QString sql) {
  static const char* const pagar[][2] = {{"{T}", "KUXCONTAPAGAR"}, {"{B}", "KUXCONTAPAGARBAIXA"}, {"{CAB}", "CODIGOPAGARCAB"},
                                         {"{TIT}", "CODIGOPAGAR"},  {"{L}", "KUXACERTOCP"},          {"{X}", "PAG"}};
  static const char* const receber[][2] = {{"{T}", "KUXCONTARECEBER"}, {"{B}", "KUXCONTARECEBERBAIXA"},
                                           {"{CAB}", "CODIGORECEBERCAB"}, {"{TIT}", "CODIGORECEBER"},
                                           {"{L}", "KUXACERTOCR"},        {"{X}", "REC"}};
  for (const auto& [de, para] : (tipo == 1 ? receber : pagar)) sql.replace(QLatin1String(de), QLatin1String(para));
  return sql;
}

TnListaTitulos& TnListaTitulos::GetInstance() {
  static TnListaTitulos lista;
  return lista;
}

void TnListaTitulos::Clear() { *this = TnListaTitulos(); }

bool TnListaTitulos::Salvar(TnDMConexao& conexao) {
  Mensagem.clear();
  if (TipoLista != 1 && TipoLista != 2) {
    Mensagem = QStringLiteral("Tipo de lista de títulos inválido.");
    return false;
  }
  if (CodigoCfgBoleto > 0) {
    Mensagem = QStringLiteral("Geração de boletos indisponível nesta instalação.");
    return false;
  }
  KeyDrawer chaves(conexao);
  std::vector<int> codigos(Titulos.size(), 0);
  try {
    RetryPolicy politica(conexao);
    politica.Executar(
        [&] {
          for (size_t i = 0; i < Titulos.size(); ++i) {
            const TnTitulosFinanceiro& t = Titulos[i];
            if (t.Valor.sign() <= 0) throw Error(QStringLiteral("O valor da parcela %1 deve ser maior que zero.").arg(t.Parcela));
            // Instalment codes run over the whole table.
            const int codigo =
                static_cast<int>(chaves.Proximo(nomes(TipoLista, QStringLiteral("{T}")), nomes(TipoLista, QStringLiteral("{TIT}"))));
            conexao.ExecuteDirect(
                nomes(TipoLista, QStringLiteral("insert into {T} (CODIGOESCRIT, {CAB}, {TIT}, PARCELA{X},"
                                                " DATALANCAMENTO{X}, DATAVENCIMENTO{X}, VALOR{X}, SALDO{X}, NOMINAL{X},"
                                                " SITUACAO{X}, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTO{X}, HISTORICO{X},"
                                                " JURO{X}, MULTA{X}, DESCONTO{X}, TARIFA{X}, ORIGEM{X}) values (?, ?, ?,"
                                                " ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, ?)")),
                {CodigoEscrit, CodigoCab, codigo, t.Parcela, t.DataEmissao, t.DataVencimento, t.Valor.toVariant(),
                 t.Valor.toVariant(), t.Valor.toVariant(), t.CodigoConta ? t.CodigoConta : CodigoConta,
                 t.CodigoPessoaFin ? t.CodigoPessoaFin : CodigoPessoaFin, t.Documento.left(20),
                 t.Historico.isEmpty() ? QVariant() : QVariant(t.Historico.left(100)), t.Juro.toVariant(),
                 t.Multa.toVariant(), t.Desconto.toVariant(), Origem});
            codigos[i] = codigo;
            if (TipoLista == 1 && Promissoria) {
              // One promissory note per instalment, numbered by the instalment.
              const qint64 nota = chaves.Proximo(QStringLiteral("NOTAPROMISSORIA"), QStringLiteral("CODIGONOTAPROMISSORIA"),
                                                 QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit});
              conexao.ExecuteDirect(
                  QStringLiteral("insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, VALORPROMISSORIA,"
                                 " DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA, CODIGOPESSOAFIN) values (?, ?, ?,"
                                 " ?, ?, ?, ?)"),
                  {CodigoEscrit, nota, t.Valor.toVariant(), t.DataEmissao, t.DataVencimento, t.Parcela,
                   t.CodigoPessoaFin ? t.CodigoPessoaFin : CodigoPessoaFin});
              conexao.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = ? where"
                                                   " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                    {nota, CodigoEscrit, CodigoCab, codigo});
            }
          }
        },
        [&] { chaves.Esquecer(); });
  } catch (const std::exception& e) {
    const auto* p = dynamic_cast<const Error*>(&e);
    Mensagem = p ? p->mensagem() : QString::fromUtf8(e.what());
    return false;
  }
  for (size_t i = 0; i < Titulos.size(); ++i) {
    Titulos[i].CodigoTitulo = codigos[i];
    Titulos[i].CodigoEscrit = CodigoEscrit;
  }
  return true;
}

bool TnListaTitulos::RemoverTitulos(TnDMConexao& conexao) {
  Mensagem.clear();
  if (TipoLista != 1 && TipoLista != 2) {
    Mensagem = QStringLiteral("Tipo de lista de títulos inválido.");
    return false;
  }
  const QVariantList chave{CodigoEscrit, CodigoCab};
  try {
    TransactionGuard guarda(conexao);
    QSqlQuery q = conexao.ExecuteQuery(
        nomes(TipoLista,
              QStringLiteral("select first 1 P.PARCELA{X}, P.SITUACAO{X} from {T} P where P.CODIGOESCRIT = ? and"
                             " P.{CAB} = ? and (P.SITUACAO{X} = 4 or exists (select 1 from {B} B where B.CODIGOESCRIT ="
                             " P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT}) or exists (select 1 from {L} A"
                             " where A.CODIGOESCRIT = P.CODIGOESCRIT and A.{CAB} = P.{CAB} and A.{TIT} = P.{TIT}))"
                             " order by P.PARCELA{X}")),
        chave);
    if (q.next()) {
      Mensagem = q.value(1).toInt() == 4
                     ? QStringLiteral("A parcela %1 foi negociada: os títulos não podem ser removidos.").arg(q.value(0).toInt())
                     : (TipoLista == 1
                            ? QStringLiteral("A parcela %1 tem recebimento: os títulos não podem ser removidos.")
                            : QStringLiteral("A parcela %1 tem pagamento: os títulos não podem ser removidos."))
                           .arg(q.value(0).toInt());
      return false;
    }
    if (TipoLista == 1) {
      // Their promissory notes go with them.
      QSqlQuery n = conexao.ExecuteQuery(QStringLiteral("select CODIGONOTAPROMISSORIA from KUXCONTARECEBER where"
                                                        " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and"
                                                        " CODIGONOTAPROMISSORIA is not null"),
                                         chave);
      QVariantList notas;
      while (n.next()) notas << n.value(0);
      conexao.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = null where CODIGOESCRIT = ?"
                                           " and CODIGORECEBERCAB = ?"),
                            chave);
      for (const QVariant& nota : notas)
        conexao.ExecuteDirect(QStringLiteral("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and"
                                             " CODIGONOTAPROMISSORIA = ?"),
                              {CodigoEscrit, nota});
    }
    conexao.ExecuteDirect(nomes(TipoLista, QStringLiteral("delete from {T} where CODIGOESCRIT = ? and {CAB} = ?")), chave);
    guarda.commit();
  } catch (const Error& e) {
    Mensagem = e.mensagem();
    return false;
  }
  return true;
}

}  // namespace kux
