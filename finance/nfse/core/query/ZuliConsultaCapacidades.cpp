#include "ZuliConsultaCapacidades.h"

#include <platform/nfse_sistema.h>

namespace zuli::consulta {

namespace {

enum Regra : unsigned {
  ArquivoOrigem = 1u << 0,
  PreservaEmitida = 1u << 1,
  SemLinks = 1u << 2,
  TextoPorRps = 1u << 3,
};

struct Linha {
  int codigo;
  unsigned regras;
  const char* caminho = nullptr;  // the base's own query path
};

using namespace platform::SistemaNFSe;

// clang-format off
constexpr Linha Tabela[] = {
    {2,                0, "ConsultarLoteRPSBetha"},
    {NotaControl,      0, "ExecutarNotaControl"},
    {4,                0, "ConsultarLoteRPSIPM"},
    {5,                0, "ConsultarLoteRPSIPM"},
    {GinfesGissOnline, 0, "ExecutarNotaControl"},
    {DSF,              0, "ConsultarLoteRPSDSF"},
    {13,               0, "ConsultarLoteRPSAbrasf"},
    {SP0563,           ArquivoOrigem},
    {Sistema40,        TextoPorRps},
    {58,               0, "ExecutarNotaControl"},
    {BethaVersao2,     0, "ConsultarLoteRPSBethaVersao2"},
    {VHSys,            TextoPorRps},
    {Sistema160,       PreservaEmitida | SemLinks},
};
// clang-format on

const Linha* LinhaDe(int codigo) {
  for (const Linha& l : Tabela)
    if (l.codigo == codigo) return &l;
  return nullptr;
}

bool Tem(int sistema, Regra r) {
  const Linha* l = LinhaDe(sistema);
  return l && (l->regras & r);
}

}  // namespace

bool ExigeArquivoOrigem(int sistema) { return Tem(sistema, ArquivoOrigem); }
bool PreservaNfseEmitida(int sistema) { return Tem(sistema, PreservaEmitida); }
bool OcultaLinksAcesso(int sistema) { return Tem(sistema, SemLinks); }
bool RespostaTextoPorRps(int sistema) { return Tem(sistema, TextoPorRps); }
const char* CaminhoDaBase(int sistema) {
  const Linha* l = LinhaDe(sistema);
  return l ? l->caminho : nullptr;
}

}  // namespace zuli::consulta
