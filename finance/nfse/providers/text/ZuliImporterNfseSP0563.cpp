#include "ZuliImporterNfseSP0563.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QDateTime>

using namespace platform;

namespace zuli::nfse::texto::sp0563 {

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSP0563ResultadoCurta",
     "A linha %d do arquivo de resultado tem %d caracteres, e o registro de detalhe tem %d: o arquivo não foi lido."},
    {"ZuliSSP0563ResultadoData",
     "A linha %d do arquivo de resultado tem a data de emissão \"%s\", que não é uma data: o arquivo não foi lido."},
};

}  // namespace

TNFSeGeradaArray TImporterFlifeNfseSP0563::Ler(const QByteArray& conteudo) const {
  // One byte a position: the file's fields are counted in bytes.
  const QStringList linhas = QString::fromLatin1(conteudo).split(u'\n');
  const int tamanho = TamanhoRegistro(kResultado);
  TNFSeGeradaArray nfses;
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    QString linha = linhas[i];
    if (linha.endsWith(u'\r')) linha.chop(1);
    if (!linha.startsWith(u'2')) continue;
    const int numero = static_cast<int>(i) + 1;
    if (linha.size() < tamanho)
      throw Error(Vdconsts::text("ZuliSSP0563ResultadoCurta", numero, static_cast<int>(linha.size()), tamanho));
    const QStringList c = LerRegistro(kResultado, linha);
    const QDateTime emissao = QDateTime::fromString(c[3], QStringLiteral("yyyyMMddHHmmss"));
    if (!emissao.isValid()) throw Error(Vdconsts::text("ZuliSSP0563ResultadoData", numero, c[3]));
    TNFSeGerada n;
    n.codigoEscrit = QString::number(FCodigoEscrit);
    n.numeroRps = QString::number(Nutil::LimparStrToInteger(c[7], 0));
    n.serieRps = c[6].trimmed();
    n.status = c[9].toLower() == QLatin1String("c") ? QStringLiteral("2") : QStringLiteral("1");
    n.codigoVerificacao = c[4].trimmed();
    n.dataEmissao = emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    n.numeroNfse = c[2].trimmed();
    nfses << n;
  }
  return nfses;
}

}  // namespace zuli::nfse::texto::sp0563
