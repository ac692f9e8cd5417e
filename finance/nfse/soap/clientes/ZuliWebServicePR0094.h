#pragma once
// The Curitiba-layout batch query (ABRASF 1.0 over SOAP 1.2): each request is
// first sent to "ValidarXml" and goes only when the service calls it valid;
// the situation first when its action is set, the batch when it is
// processed. And the readers of the layouts that share this answer: each
// states how it reads one InfNfse.
#include <platform/nfse.h>

#include "ZuliConsultadorLoteRPS.h"
#include "ZuliServicosConsulta.h"

namespace zuli::nfse::soap {

QString NsCuritiba();
QString NsOperacoesCuritiba();

// Curitiba's layout: the fields of InfNfse by position (number, code, date,
// then the RPS's number and series).
class TLeitorLoteRPSCuritiba : public TConsultadorLoteRPSPR0094 {
 protected:
  void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse) override;
};

class TConsultadorLoteRPSEspecCuritibaPR : public TnConsultorLoteCuritiba {
 public:
  void Consultar(platform::TRetornoWS& retorno) override;

  // "Validacao_" + the query's description (+ "_Lote_" + batch when not 0).
  QString DescricaoValidacao(const QString& descricao) const;
  // The query's body: `operacao` holding its ...Envio element.
  QString MontarConsulta(const QString& operacao) const;

 private:
  // Validates, then sends; false (and the record filled) when not valid.
  bool Validar(const QString& corpo, const QString& descricao, platform::TRetornoWS& r);
  QString Enviar(const QString& corpo, const QString& acao, const QString& descricao);
  platform::TRetornoWS ConsultarLote();
  TLeitorLoteRPSCuritiba Leitor() const;
};

// Itajaí-SC: fields by position, shifted by one against Curitiba's.
class TConsultadorLoteRPSSC0126 : public TConsultadorLoteRPSPR0094 {
 protected:
  void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse) override;
};

// Pronim version 2: by name; the RPS three levels below DeclaracaoPrestacaoServico.
class TConsultadorLoteRPSPronimVersao2 : public TConsultadorLoteRPSPR0094 {
 protected:
  void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse) override;
};

// Aracaju-SE: by name, the RPS from IdentificacaoRps.
class TConsultadorLoteRPSAracajuSE : public TConsultadorLoteRPSPR0094 {
 protected:
  void LerNfse(const platform::XmlNode& infNfse, platform::TNFSeGerada& nfse) override;
};

}  // namespace zuli::nfse::soap
