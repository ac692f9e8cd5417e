#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/finance/lines.h>

#include <QDateTime>

namespace kux {

using namespace platform;

int nextHashCode() {
  static int ultimo = 0;
  return ++ultimo;
}

void TnContas::SalvarNoDB(TnDMConexao& conexao) {
  KeyDrawer chaves(conexao);
  std::vector<int> numeros(FContas.size(), 0);
  RetryPolicy politica(conexao);
  politica.Executar(
      [&] {
        const QDateTime agora = QDateTime::currentDateTime();
        for (size_t i = 0; i < FContas.size(); ++i) {
          const TConta& c = *FContas[i];
          const int usuario = c.CodigoUsuario > 0 ? c.CodigoUsuario : conexao.codigoUsuario();
          switch (c.TipoAlter) {
            case TTipoAlteracao::taInserir: {
              const int numero = static_cast<int>(
                  chaves.Proximo(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCAIXA"),
                                 QStringLiteral("CODIGOESCRIT = ?"), {c.CodigoEscrit}));
              conexao.ExecuteDirect(
                  QStringLiteral("insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
                                 " ORIGEMLCTOCAIXA, CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO,"
                                 " DATAHORALCTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {c.CodigoEscrit, numero, c.DataCaixa, c.TipoMovimento, c.CodigoConta, c.OrigemLctoCaixa,
                   c.CodigoHistCtb, c.HistoricoCaixa.isEmpty() ? QVariant() : QVariant(c.HistoricoCaixa.left(300)),
                   c.ValorConta.toVariant(), usuario, agora});
              numeros[i] = numero;
              break;
            }
            case TTipoAlteracao::taAlterar:
              if (conexao.ExecuteDirect(QStringLiteral("update KUXCAIXA set VALORCAIXA = ?, TIPOMOVCAIXA = ?, DATACAIXA = ?"
                                                       " where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                                        {c.ValorConta.toVariant(), c.TipoMovimento, c.DataCaixa, c.CodigoEscrit,
                                         c.CodigoCaixa}) == 0)
                throw Error(QStringLiteral("Lançamento de caixa %1 não localizado.").arg(c.CodigoCaixa));
              break;
            case TTipoAlteracao::taExcluir:
              conexao.ExecuteDirect(QStringLiteral("delete from KUXCAIXA where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                                    {c.CodigoEscrit, c.CodigoCaixa});
              break;
          }
        }
      },
      [&] { chaves.Esquecer(); });
  for (size_t i = 0; i < FContas.size(); ++i)
    if (FContas[i]->TipoAlter == TTipoAlteracao::taInserir) FContas[i]->CodigoCaixa = numeros[i];
}

}  // namespace kux
