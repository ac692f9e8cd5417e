// The DSF transport of this platform, in place of the maker's component: the
// values of a send set one by one, then the batch file that the generator
// wrote for that remitter and batch read, its Lote signed with the chosen
// certificate and posted through the LoteRps port's "enviar"; a cancellation
// built as the published ReqCancelamentoNFSe, its Lote signed, posted through
// "cancelar".
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "ZuliCancelamentoClientes.h"
#include "ZuliLeiauteDSF.h"

using namespace platform;
using zuli::cancelamento::TnTransporteNfseDSF;

namespace {

class TransporteDSF : public TnTransporteNfseDSF {
 public:
  void Ambiente(const QString&) override {}
  void Operacao(const QString& v) override { FOperacao = v.trimmed(); }
  void Sistema(const QString&) override {}
  void CnpjRemetente(const QString& v) override { FCnpj = v.trimmed(); }
  void UrlServico(const QString& v) override { FUrl = v.trimmed(); }
  void UrlServicoEnvio(const QString& v) override { FUrlEnvio = v.trimmed(); }
  void Certificado(const QString& v) override { FCertificado = v; }
  void NumeroLote(const QString& v) override { FLote = v.trimmed(); }
  // tpCodCidade, the SIAFI code: the municipality's federal code as a number,
  // as the batch's CodCidade has it.
  void Municipio(const QString& v) override {
    const auto siafi = zuli::rps::dsf::ExtrairCodigoSIAFI(v);
    FMunicipio = siafi ? QString::number(*siafi) : v.trimmed();
  }
  void NumeroRps(const QString&) override {}
  void NumeroNfse(const QString& v) override { FNfse = v.trimmed(); }
  void ProtocoloLote(const QString&) override {}
  void CodigoVerificacao(const QString& v) override { FVerificacao = v.trimmed(); }
  void InscricaoMunicipal(const QString& v) override { FInscricao = v.trimmed(); }
  QString RetornoCancelamento() override { return FOperacao == QLatin1String("Cancelamento") ? FRetorno : QString(); }
  QString RetornoEnvio() override { return FOperacao == QLatin1String("Envio") ? FRetorno : QString(); }

  // The request of one NFS-e's cancellation, unsigned.
  QString PedidoCancelamento() const {
    const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    // What the schema types as numbers goes as digits, or the request is not built.
    const auto numero = [&](const QString& v, const char* campo) {
      if (!digitos.match(v).hasMatch()) throw Error(Vdconsts::text("ZuliSRpsDsfCancelamentoCampo", campo, v));
      return v;
    };
    QString cnpj;
    for (const QChar c : FCnpj)
      if (c.isLetterOrNumber()) cnpj += c;
    if (FVerificacao.isEmpty())
      throw Error(Vdconsts::text("ZuliSRpsDsfCancelamentoCampo", "CodigoVerificacao", FVerificacao));
    const QString nfse = numero(FNfse, "NumeroNota");
    const QString cidade = numero(FMunicipio, "CodCidade"), remetente = numero(cnpj, "CPFCNPJRemetente");
    return zuli::rps::dsf::PedidoCancelamento(cidade, remetente, numero(FInscricao, "InscricaoMunicipalPrestador"),
                                              nfse, FVerificacao);
  }

  void Executar() override {
    FRetorno.clear();
    if (FOperacao == QLatin1String("Cancelamento")) return Cancelar();
    if (FOperacao != QLatin1String("Envio")) throw Error(Vdconsts::text("ZuliSRpsDsfOperacaoIndisponivel", FOperacao));
    // Names of our own making only: the remitter's digits and the batch number.
    const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(FCnpj).hasMatch() || !digitos.match(FLote).hasMatch())
      throw Error(Vdconsts::text("ZuliSRpsDsfEnvioSemLote", FCnpj, FLote));
    const QString arquivo =
        QDir(zuli::rps::dsf::PastaGeradas()).filePath(FCnpj + u'_' + FLote + QStringLiteral(".xml"));
    if (!QFile::exists(arquivo)) throw Error(Vdconsts::text("ZuliSRpsDsfArquivoAusente", arquivo));
    Chamar(QString::fromLatin1(Nutilarquivo::LerBytes(arquivo)).trimmed(), FUrlEnvio.isEmpty() ? FUrl : FUrlEnvio,
           QStringLiteral("DSF_Envio_Lote_%1").arg(FLote), QFileInfo(arquivo).absolutePath(), "enviar");
  }

 private:
  void Cancelar() {
    const QString pedido = PedidoCancelamento();
    const QString pasta = zuli::rps::dsf::PastaGeradas();
    QDir().mkpath(pasta);
    Chamar(pedido, FUrl, QStringLiteral("DSF_Cancelamento_NFSe_%1").arg(FNfse), pasta, "cancelar");
  }
  void Chamar(const QString& pedido, const QString& url, const QString& descricao, const QString& pasta,
              const char* acao) {
    const std::optional<QString> r =
        zuli::rps::dsf::ChamarPorta(pedido, {url, descricao, pasta, FCertificado, QLatin1String(acao)});
    if (!r) throw Error(Vdconsts::text("ZuliSRpsDsfSemPorta"));
    FRetorno = *r;
  }

  QString FOperacao, FCnpj, FUrl, FUrlEnvio, FCertificado, FLote, FRetorno;
  QString FMunicipio, FNfse, FVerificacao, FInscricao;
};

const zuli::nfse::ObjetoNfseRegistrar registro(QString::fromLatin1(zuli::cancelamento::NomeTransporteDSF),
                                               zuli::cancelamento::FabricaTransporteDSF([] {
                                                 return std::make_unique<TransporteDSF>();
                                               }));

}  // namespace
