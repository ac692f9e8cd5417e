#include "ZuliRegistroFixo.h"

#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::texto {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSTextoCampoLongo", "O campo %d tem %d posições e o valor \"%s\" tem %d: o registro não pode ser gravado."},
    {"ZuliSTextoCampoExato", "O campo %d precisa de exatamente %d posições e o valor \"%s\" tem %d."},
    {"ZuliSTextoPosicao", "O campo %d do leiaute começa na posição %d, e não na %d."},
};

}  // namespace

QString MontarRegistro(const QList<CampoFixo>& campos, const QStringList& valores, QStringList& problemas) {
  QString registro;
  for (qsizetype i = 0; i < campos.size(); ++i) {
    const CampoFixo& c = campos[i];
    if (registro.size() + 1 != c.inicio)
      problemas << Vdconsts::text("ZuliSTextoPosicao", c.numero, c.inicio, static_cast<int>(registro.size()) + 1);
    const QString v = valores.value(i);
    const auto longo = [&] {
      problemas << Vdconsts::text("ZuliSTextoCampoLongo", c.numero, c.largura, v, static_cast<int>(v.size()));
    };
    switch (c.ajuste) {
      case Ajuste::ZerosEsquerda:
      case Ajuste::BrancosEsquerda:
        if (v.size() > c.largura) longo();
        registro += Nutil::PreencherEsquerda(v, c.largura, c.ajuste == Ajuste::ZerosEsquerda ? u'0' : u' ');
        break;
      case Ajuste::BrancosDireita:
        registro += Nutil::PreencherDireita(v, c.largura, u' ');
        break;
      case Ajuste::Exato:
        if (v.size() != c.largura)
          problemas << Vdconsts::text("ZuliSTextoCampoExato", c.numero, c.largura, v, static_cast<int>(v.size()));
        registro += Nutil::PreencherDireita(v, c.largura, u' ');
        break;
    }
  }
  return registro;
}

int TamanhoRegistro(const QList<CampoFixo>& campos) {
  return campos.isEmpty() ? 0 : campos.last().inicio + campos.last().largura - 1;
}

}  // namespace zuli::nfse::texto
