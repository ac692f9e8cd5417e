#include <platform/parametros_periodo.h>
#include <platform/session.h>

namespace platform {

ParamDef DefEscritorio(int posicao) {
  return {.alias = QStringLiteral("pCodigoEscrit"),
          .caption = QStringLiteral("Escritório"),
          .kind = TnTipoParam::ntpInteiro,
          .position = posicao,
          .dictionary = QStringLiteral("CODIGOESCRIT"),
          .required = true};
}

TnpqParamItem& AddParamEscritorio(TnpqPowerParam& params, int posicao, const OpcoesEscritorio& opcoes) {
  ParamDef def = DefEscritorio(posicao);
  def.group = opcoes.grupo;
  if (const int atual = opcoes.proporAtual ? gCodigoEscrit() : 0; atual != 0) def.defaultValue = QString::number(atual);
  return params.AddParam(std::move(def));
}

void AddParamsPeriodo(TnpqPowerParam& params, int inicial, int final, const OpcoesPeriodo& opcoes) {
  params.AddParam({.alias = QStringLiteral("pDataInicial"),
                   .caption = QStringLiteral("Data Inicial"),
                   .kind = TnTipoParam::ntpData,
                   .position = inicial,
                   .group = opcoes.grupo,
                   .dictionary = QStringLiteral("DICDATA"),
                   .required = opcoes.obrigatorio,
                   .hint = opcoes.dicaInicial});
  params.AddParam({.alias = QStringLiteral("pDataFinal"),
                   .caption = QStringLiteral("Data Final"),
                   .kind = TnTipoParam::ntpData,
                   .position = final,
                   .group = opcoes.grupo,
                   .dictionary = QStringLiteral("DICDATA"),
                   .required = opcoes.obrigatorio,
                   .hint = opcoes.dicaFinal});
}

}  // namespace platform
