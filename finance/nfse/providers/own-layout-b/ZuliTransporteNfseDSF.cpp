// The DSF transport of this platform, in place of the maker's component: the
// values of a send set one by one, then the batch file that the generator
// wrote for that remitter and batch read, its Lote signed with the chosen
// certificate and posted through the LoteRps port's "enviar".
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "ZuliCancelamentoLegado.h"
#include "ZuliDPGerarArqRPSDSF.h"
#include "ZuliServicosConsulta.h"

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
  void Municipio(const QString&) override {}
  void Certificado(const QString& v) override { FCertificado = v; }
  void NumeroLote(const QString& v) override { FLote = v.trimmed(); }
  void NumeroRps(const QString&) override {}
  void ProtocoloLote(const QString&) override {}
  void CodigoVerificacao(const QString&) override {}
  void InscricaoMunicipal(const QString&) override {}
  QString RetornoCancelamento() override { return {}; }
  QString RetornoEnvio() override { return FRetorno; }

  void Executar() override {
    FRetorno.clear();
    // Only the send is known here: a cancellation through DSF has no request of its own.
    if (FOperacao != QLatin1String("Envio")) throw Error(Vdconsts::text("ZuliSRpsDsfOperacaoIndisponivel", FOperacao));
    // Names of our own making only: the remitter's digits and the batch number.
    const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (!digitos.match(FCnpj).hasMatch() || !digitos.match(FLote).hasMatch())
      throw Error(Vdconsts::text("ZuliSRpsDsfEnvioSemLote", FCnpj, FLote));
    const QString arquivo =
        QDir(zuli::rps::dsf::PastaGeradas()).filePath(FCnpj + u'_' + FLote + QStringLiteral(".xml"));
    if (!QFile::exists(arquivo)) throw Error(Vdconsts::text("ZuliSRpsDsfArquivoAusente", arquivo));
    const QString lote = QString::fromLatin1(Nutilarquivo::LerBytes(arquivo)).trimmed();
    const QString assinado = GetCoDSAssinadorInstancia().AssinarTag(lote, QStringLiteral("Lote"), FCertificado);
    zuli::nfse::ConfigServicoWsdl c;
    c.url = FUrlEnvio.isEmpty() ? FUrl : FUrlEnvio;
    c.descricao = QStringLiteral("DSF_Envio_Lote_%1").arg(FLote);
    c.pastaLog = QFileInfo(arquivo).absolutePath();
    c.certificado = FCertificado;
    c.soapAction = QStringLiteral("enviar");
    std::unique_ptr<TWsdlServico> porta = zuli::nfse::CriarServicoWsdl(QStringLiteral("LoteRps"), c);
    if (!porta) throw Error(Vdconsts::text("ZuliSRpsDsfSemPorta"));
    FRetorno = porta->ChamarAndLog(assinado);
  }

 private:
  QString FOperacao, FCnpj, FUrl, FUrlEnvio, FCertificado, FLote, FRetorno;
};

const zuli::nfse::ObjetoNfseRegistrar registro(QString::fromLatin1(zuli::cancelamento::NomeTransporteDSF),
                                               zuli::cancelamento::FabricaTransporteDSF([] {
                                                 return std::make_unique<TransporteDSF>();
                                               }));

}  // namespace
