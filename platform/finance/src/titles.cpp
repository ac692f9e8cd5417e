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

TnListaTitulos& TnListaTitulos::GetInstance() {
  static TnListaTitulos lista;
  return lista;
}

void TnListaTitulos::Clear() { *this = TnListaTitulos(); }

bool TnListaTitulos::Salvar(TnDMConexao& conexao) {
  Mensagem.clear();
  if (TipoLista != 2) {
    Mensagem = QStringLiteral("Títulos a receber indisponíveis nesta instalação.");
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
            const int codigo = static_cast<int>(chaves.Proximo(QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("CODIGOPAGAR")));
            conexao.ExecuteDirect(
                QStringLiteral("insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
                               " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, NOMINALPAG, SITUACAOPAG,"
                               " CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTOPAG, HISTORICOPAG, JUROPAG, MULTAPAG,"
                               " DESCONTOPAG, TARIFAPAG, ORIGEMPAG) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?,"
                               " ?, ?, 0, ?)"),
                {CodigoEscrit, CodigoCab, codigo, t.Parcela, t.DataEmissao, t.DataVencimento, t.Valor.toVariant(),
                 t.Valor.toVariant(), t.Valor.toVariant(), t.CodigoConta ? t.CodigoConta : CodigoConta,
                 t.CodigoPessoaFin ? t.CodigoPessoaFin : CodigoPessoaFin, t.Documento.left(20),
                 t.Historico.isEmpty() ? QVariant() : QVariant(t.Historico.left(100)), t.Juro.toVariant(),
                 t.Multa.toVariant(), t.Desconto.toVariant(), Origem});
            codigos[i] = codigo;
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
  if (TipoLista != 2) {
    Mensagem = QStringLiteral("Títulos a receber indisponíveis nesta instalação.");
    return false;
  }
  const QVariantList chave{CodigoEscrit, CodigoCab};
  try {
    TransactionGuard guarda(conexao);
    QSqlQuery q = conexao.ExecuteQuery(
        QStringLiteral("select first 1 P.PARCELAPAG, P.SITUACAOPAG,"
                       " (select count(*) from KUXCONTAPAGARBAIXA B where B.CODIGOESCRIT = P.CODIGOESCRIT and"
                       " B.CODIGOPAGARCAB = P.CODIGOPAGARCAB and B.CODIGOPAGAR = P.CODIGOPAGAR),"
                       " (select count(*) from KUXACERTOCP A where A.CODIGOESCRIT = P.CODIGOESCRIT and"
                       " A.CODIGOPAGARCAB = P.CODIGOPAGARCAB and A.CODIGOPAGAR = P.CODIGOPAGAR)"
                       " from KUXCONTAPAGAR P where P.CODIGOESCRIT = ? and P.CODIGOPAGARCAB = ? and"
                       " (P.SITUACAOPAG = 4 or exists (select 1 from KUXCONTAPAGARBAIXA B where B.CODIGOESCRIT ="
                       " P.CODIGOESCRIT and B.CODIGOPAGARCAB = P.CODIGOPAGARCAB and B.CODIGOPAGAR = P.CODIGOPAGAR)"
                       " or exists (select 1 from KUXACERTOCP A where A.CODIGOESCRIT = P.CODIGOESCRIT and"
                       " A.CODIGOPAGARCAB = P.CODIGOPAGARCAB and A.CODIGOPAGAR = P.CODIGOPAGAR))"
                       " order by P.PARCELAPAG"),
        chave);
    if (q.next()) {
      Mensagem = q.value(1).toInt() == 4
                     ? QStringLiteral("A parcela %1 foi negociada: os títulos não podem ser removidos.").arg(q.value(0).toInt())
                     : QStringLiteral("A parcela %1 tem pagamento: os títulos não podem ser removidos.").arg(q.value(0).toInt());
      return false;
    }
    conexao.ExecuteDirect(QStringLiteral("delete from KUXCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"), chave);
    guarda.commit();
  } catch (const Error& e) {
    Mensagem = e.mensagem();
    return false;
  }
  return true;
}

}  // namespace kux
