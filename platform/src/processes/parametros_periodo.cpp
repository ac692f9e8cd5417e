#include <platform/parametros_periodo.h>

namespace platform {

TnpqParamItem& AddParamEscritorio(TnpqPowerParam& params, int posicao) {
  return params.AddParam({.alias = QStringLiteral("pCodigoEscrit"),
                          .caption = QStringLiteral("Escritório"),
                          .kind = TnTipoParam::ntpInteiro,
                          .position = posicao,
                          .dictionary = QStringLiteral("CODIGOESCRIT"),
                          .required = true});
}

void AddParamsPeriodo(TnpqPowerParam& params, int inicial, int final, const QString& dicaInicial,
                      const QString& dicaFinal) {
  params.AddParam({.alias = QStringLiteral("pDataInicial"),
                   .caption = QStringLiteral("Data Inicial"),
                   .kind = TnTipoParam::ntpData,
                   .position = inicial,
                   .dictionary = QStringLiteral("DICDATA"),
                   .required = true,
                   .hint = dicaInicial});
  params.AddParam({.alias = QStringLiteral("pDataFinal"),
                   .caption = QStringLiteral("Data Final"),
                   .kind = TnTipoParam::ntpData,
                   .position = final,
                   .dictionary = QStringLiteral("DICDATA"),
                   .required = true,
                   .hint = dicaFinal});
}

}  // namespace platform
