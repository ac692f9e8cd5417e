/*
 * Builds the parameter definitions that NFS-e processes put on their forms, one function for each
 * parameter. The caller chooses the position, while the alias, caption and limits stay the same
 * wherever the parameter is used. The definitions are returned by value and share no state, so a
 * caller may adjust its own copy.
 */
#include "ZuliNfseParametros.h"

#include <platform/parametros_periodo.h>

using namespace platform;

namespace zuli::nfse::parametros {

namespace {

using K = TnTipoParam;

// Common shape of the required whole numbers. The upper limit of nine digits fits a 32-bit int.
// Designated initialisers must follow the order in which ParamDef declares its members.
ParamDef Numero(const char* alias, const char* caption, int posicao) {
  return {.alias = alias,
          .caption = caption,
          .kind = K::ntpInteiro,
          .position = posicao,
          .required = true,
          .rangeMin = 0,
          .rangeMax = 999999999};
}

}  // namespace

// Starts from the platform's office definition and replaces its hint only when comDica is set.
ParamDef Escritorio(int posicao, bool comDica) {
  ParamDef def = DefEscritorio(posicao);
  if (comDica) def.hint = QStringLiteral("Código do Escritório.");
  return def;
}

ParamDef SerieNF(int posicao) {
  return {.alias = "pSerieNF",
          .caption = "Série NF",
          .kind = K::ntpTexto,
          .position = posicao,
          .required = true,
          .maxLength = 4};
}

ParamDef NotaInicial(int posicao) { return Numero("pNumNotaInicio", "Número NF-RPS Inicial", posicao); }

ParamDef NotaFinal(int posicao) { return Numero("pNumNotaFinal", "Número NF-RPS Final", posicao); }

// Hidden from the form and preset to "1"; the list pairs each caption with its stored value.
ParamDef TipoRps(int posicao, bool obrigatorio) {
  return {.alias = "pTipo",
          .caption = "Tipo",
          .kind = K::ntpCombo,
          .position = posicao,
          .list = "Recibo Provisório=1;Nota Fiscal Conjugada Mista=2",
          .required = obrigatorio,
          .defaultValue = "1",
          .visible = false};
}

ParamDef Lote(int posicao) { return Numero("pLote", "Lote", posicao); }

ParamDef PastaRps(int posicao) {
  return {.alias = "pPath",
          .caption = "Pasta Destino",
          .kind = K::ntpTexto,
          .position = posicao,
          .dictionary = "DICDIRETORIO",
          .required = true,
          .hint = "Caminho da pasta onde será gerado o arquivo"};
}

ParamDef Observacao(int posicao) {
  return {.alias = "pObservacao", .caption = "Observações", .kind = K::ntpTexto, .position = posicao};
}

// The caller picks the kind, and unlike Lote no numeric range is set here.
ParamDef NumeroLoteRps(int posicao, TnTipoParam tipo) {
  return {.alias = "pNumeroLoteRPS",
          .caption = "Número Lote RPS",
          .kind = tipo,
          .position = posicao,
          .required = true,
          .hint = "Número do Lote RPS Emitido."};
}

// Uses the alias pPastaDestino where PastaRps uses pPath, though both show the same caption.
ParamDef PastaConsulta(int posicao) {
  return {.alias = "pPastaDestino",
          .caption = "Pasta Destino",
          .kind = K::ntpTexto,
          .position = posicao,
          .dictionary = "DICDIRETORIO",
          .required = true,
          .hint = "A Pasta Onde o Arquivo XML da Consulta Será Salvo."};
}

}  // namespace zuli::nfse::parametros
